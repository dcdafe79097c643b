#pragma once

#include "domain/calendar.h"
#include "money/moneywalk.h"
#include "widgets/datechart.h"

#include <vector>

namespace kalibet::ui {

/// The balance of a peña over time (euros won minus spent, draw by draw): a step a draw played,
/// the date along the bottom and euros up the side. Its colours follow the light or dark
/// palette.
class BalanceChart final : public DateChart
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BalanceChart)

public:
    static constexpr const char* kTitle = "Balance de la peña en euros.";
    /// What the pointer finds on a marked draw.
    static constexpr const char* kPendingTip = "premio pendiente de importe";

    explicit BalanceChart(QWidget* parent = nullptr);

    /// Shows these points (oldest first); an empty series shows an empty chart. The draws of
    /// `pending` (days of draws with a prize waiting for its amount) are marked on the line.
    void setSeries(const std::vector<money::BalancePoint>& points,
                   const std::vector<domain::DayCount>& pending = {});
};

} // namespace kalibet::ui
