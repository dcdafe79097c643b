#include "general/blinkers.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace kalibet::ui {

BlinkLabel::BlinkLabel(QWidget* parent)
    : QLabel(parent)
{}

void BlinkLabel::setLit(bool lit)
{
    if (lit != m_lit) {
        m_lit = lit;
        update();
    }
}

void BlinkLabel::paintEvent(QPaintEvent* event)
{
    if (m_lit) {
        QLabel::paintEvent(event);
    }
}

AlertButton::AlertButton(const QString& caption, const QString& alertCaption, QWidget* parent)
    : QPushButton(caption, parent)
    , m_caption(caption)
    , m_alertCaption(alertCaption)
{}

void AlertButton::setRed(bool red)
{
    if (red == m_red) {
        return;
    }
    m_red = red;
    // Only the picture changes: a new text would ask the whole window's layout again at every
    // blink, and the caption that assistive tools read stays the button's own.
    update();
}

QSize AlertButton::hintFor(const QString& text) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = text;
    const QSize content = fontMetrics().size(Qt::TextShowMnemonic, text);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

QSize AlertButton::sizeHint() const
{
    return hintFor(m_caption).expandedTo(hintFor(m_alertCaption));
}

QSize AlertButton::minimumSizeHint() const
{
    return sizeHint();
}

void AlertButton::paintEvent(QPaintEvent* event)
{
    if (!m_red) {
        QPushButton::paintEvent(event);
        return;
    }
    // Plain red with a dark edge and the caption in the middle, as on every desktop style.
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 0, 0));
    painter.setPen(QColor(128, 0, 0));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextShowMnemonic, m_alertCaption);
}

} // namespace kalibet::ui
