#pragma once

#include <QPlainTextEdit>
#include <QWidget>

#include <array>
#include <filesystem>

class QLabel;
class QPdfDocument;
class QPdfView;

namespace kalibet::ui {

/// The message box Text1: read-only text that reports a click.
class ClickableText final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClickableText)

public:
    explicit ClickableText(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
};

/// Tab 1, "Último sorteo": the prizes of the newest draw and the operator's official document.
class UltimoSorteoTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UltimoSorteoTab)

public:
    explicit UltimoSorteoTab(QWidget* parent = nullptr);

    QLabel* label8 = nullptr;
    std::array<QLabel*, 5> label11{}; ///< captions of categories 1..5 (Label11_1..Label11_5)
    std::array<QLabel*, 5> label10{}; ///< prizes of categories 1..5
    ClickableText* text1 = nullptr;
    QPdfView* webBrowser1 = nullptr;
    QPdfDocument* document = nullptr;

    /// Shows the message in Text1 instead of the document.
    void showMessage(const QString& text);
    /// Shows the document of this file; false (and nothing shown) when it cannot be read.
    bool showDocument(const std::filesystem::path& file);
    /// Sets Label8's background (orange while the report is refreshed, grey otherwise).
    void setTitleBackground(const QColor& colour);
};

} // namespace kalibet::ui
