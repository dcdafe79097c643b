#pragma once

#include <QLabel>
#include <QPushButton>

namespace kalibet::ui {

/// A label that blinks without moving anything: it keeps its place while it is off, and turning
/// it on or off paints its own rectangle again and nothing else (hiding and showing it would lay
/// the whole panel out again at every blink).
class BlinkLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BlinkLabel)

public:
    explicit BlinkLabel(QWidget* parent = nullptr);

    /// On: the text shows; off: the place stays empty.
    void setLit(bool lit);
    bool isLit() const { return m_lit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lit = true;
};

/// A view button that blinks red with another caption. Its size holds both captions, so a blink
/// moves nothing around it, and it paints the red and the alert's caption itself: its text stays
/// the usual caption (a new text, or a style sheet, at every blink would lay out or polish the
/// button and the window around it all over again).
class AlertButton final : public QPushButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AlertButton)

public:
    AlertButton(const QString& caption, const QString& alertCaption, QWidget* parent = nullptr);

    /// Red with the alert's caption painted, or the usual look; text() stays the usual caption.
    void setRed(bool red);
    bool isRed() const { return m_red; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize hintFor(const QString& text) const;

    QString m_caption;
    QString m_alertCaption;
    bool m_red = false;
};

} // namespace kalibet::ui
