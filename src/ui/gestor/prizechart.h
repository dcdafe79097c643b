#pragma once

#include "manager/penaviews.h"
#include "widgets/barchart.h"

namespace kalibet::ui {

/// The prize chart of the peña manager (MSChart2 for all peñas, MSChart3 for one): one group of
/// two bars, the draws played without a prize and the prizes, with their figures and a legend.
/// Its texts follow the light or dark palette of the desktop.
class PrizeChart final : public BarChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrizeChart)

public:
    static constexpr const char* kSinPremio = "Sorteos sin premio";
    static constexpr const char* kPremios = "Premios";
    /// The detail's sentence for a peña that has not played a draw yet.
    static constexpr const char* kNoDrawPlayed = "Sin sorteos jugados todavía.";
    /// Mid tones: they stand out on a white and on a dark background alike.
    static QColor sinPremioColour() { return {0x5B, 0x8F, 0xD9}; }
    static QColor premiosColour() { return {0xF0, 0x9A, 0x2E}; }

    /// `nothingPlayed`: the sentence the chart shows in place of its bars while nothing has
    /// been played.
    PrizeChart(const QString& title, const QString& nothingPlayed, QWidget* parent = nullptr);

    /// Shows the data; nothing played when both its figures are 0.
    void setData(const manager::ChartData& data);
    /// Shows the data, or only the sentence when `played` is false (the summary's data without
    /// peñas reads one draw without a prize, which was never played).
    void setData(const manager::ChartData& data, bool played);
    bool played() const { return m_played; }
    const manager::ChartData& data() const { return m_data; }

private:
    manager::ChartData m_data;
    QString m_nothingPlayed;
    bool m_played = false;
};

} // namespace kalibet::ui
