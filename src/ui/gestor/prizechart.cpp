#include "gestor/prizechart.h"

#include "widgets/qtext.h"

namespace kalibet::ui {

PrizeChart::PrizeChart(const QString& title, const QString& nothingPlayed, QWidget* parent)
    : BarChart(ValueKind::Count, parent)
    , m_nothingPlayed(nothingPlayed)
{
    setTitle(title);
    // Low enough that the summary column, with the money under it, fits a laptop screen.
    setMinimumSize(220, 140);
    setData(manager::ChartData{});
}

void PrizeChart::setData(const manager::ChartData& data)
{
    setData(data, data.sinPremio > 0 || data.premios > 0);
}

void PrizeChart::setData(const manager::ChartData& data, bool played)
{
    m_data = data;
    m_played = played;
    // Nothing played: no bars and no figures, only the sentence (the legend stays, so that the
    // chart keeps its look).
    const double sinPremio = played ? data.sinPremio : 0;
    const double premios = played ? data.premios : 0;
    setValuesShown(played);
    setNote(played ? QString() : m_nothingPlayed);
    BarChart::setData({QStringLiteral(" ")}, {{qs(kSinPremio), sinPremioColour(), {}, {sinPremio}},
                                              {qs(kPremios), premiosColour(), {}, {premios}}});
}

} // namespace kalibet::ui
