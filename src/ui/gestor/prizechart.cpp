#include "gestor/prizechart.h"

#include "widgets/qtext.h"

namespace kalibet::ui {

PrizeChart::PrizeChart(const QString& title, QWidget* parent)
    : BarChart(ValueKind::Count, parent)
{
    setTitle(title);
    // Low enough that the summary column, with the money under it, fits a laptop screen.
    setMinimumSize(220, 140);
    setData(manager::ChartData{});
}

void PrizeChart::setData(const manager::ChartData& data)
{
    m_data = data;
    BarChart::setData({QStringLiteral(" ")},
                      {{qs(kSinPremio), sinPremioColour(), {}, {double(data.sinPremio)}},
                       {qs(kPremios), premiosColour(), {}, {double(data.premios)}}});
}

} // namespace kalibet::ui
