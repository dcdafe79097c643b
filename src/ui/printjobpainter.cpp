#include "printjobpainter.h"

#include "pictures.h"
#include "qtext.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <type_traits>

namespace kalibet::ui {

namespace {

class Drawer
{
public:
    Drawer(QPainter& painter, QPagedPaintDevice& device)
        : m_painter(painter)
        , m_device(device)
        , m_unitsPerMm(device.logicalDpiX() / 25.4)
    {}

    void operator()(const printing::op::SetFont& f)
    {
        QFont font(qs(f.family));
        font.setPointSizeF(f.sizePt);
        font.setBold(f.bold);
        m_painter.setFont(font);
    }

    void operator()(const printing::op::Text& t)
    {
        const QFontMetricsF metrics(m_painter.font(), &m_device);
        m_painter.setPen(Qt::black);
        m_painter.drawText(QPointF(mm(t.x), mm(t.y) + metrics.ascent()), qs(t.text));
    }

    void operator()(const printing::op::Line& l)
    {
        m_painter.setPen(QPen(Qt::black, mm(0.2)));
        m_painter.drawLine(QPointF(mm(l.x1), mm(l.y1)), QPointF(mm(l.x2), mm(l.y2)));
    }

    void operator()(const printing::op::Rect& r)
    {
        m_painter.setPen(QPen(Qt::black, mm(0.2)));
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawRect(box(r.x, r.y, r.width, r.height));
    }

    void operator()(const printing::op::FillRect& r)
    {
        m_painter.fillRect(box(r.x, r.y, r.width, r.height),
                           QColor(r.colour.r, r.colour.g, r.colour.b));
    }

    void operator()(const printing::op::Picture& p)
    {
        const QRectF target = box(p.x, p.y, p.width, p.height);
        const QPixmap pixmap =
            pictures::byName(qs(p.name), target.size().toSize().expandedTo(QSize(1, 1)));
        if (!pixmap.isNull()) {
            m_painter.drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        }
    }

    void operator()(const printing::op::NewPage&) { m_device.newPage(); }

private:
    qreal mm(double v) const { return v * m_unitsPerMm; }
    QRectF box(double x, double y, double w, double h) const
    {
        return {mm(x), mm(y), mm(w), mm(h)};
    }

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    qreal m_unitsPerMm;
};

} // namespace

void paintPrintJob(const printing::PrintJob& job, QPainter& painter, QPagedPaintDevice& device)
{
    Drawer drawer(painter, device);
    for (const printing::PrintOp& operation : job.operations()) {
        std::visit(drawer, operation);
    }
}

bool printJob(const printing::PrintJob& job, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    paintPrintJob(job, painter, device);
    return painter.end();
}

} // namespace kalibet::ui
