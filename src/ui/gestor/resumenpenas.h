#pragma once

#include "manager/penaviews.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace kalibet::ui {

class PrizeChart;

/// The summary of all peñas (Label13, Text4, Text5 and the chart MSChart2), shown by the main
/// window outside the tabs and filled from the peña manager's refresh.
class ResumenPenas final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResumenPenas)

public:
    static constexpr const char* kChartTitle =
        "Aciertos de todas las peñas desde la creación de éstas.";
    static constexpr const char* kNothingPlayed = "Ninguna peña ha jugado todavía.";

    explicit ResumenPenas(QWidget* parent = nullptr);

    /// Shows the summary of a peña list refresh; with no draw played by any peña (none created,
    /// or none has had a draw yet) and no prize, the chart says so instead of showing bars.
    void showSummary(const manager::PenaSummary& summary, int drawsPlayed);

    QLabel* label2 = nullptr; ///< "Suma aciertos peñas:"
    QLabel* label13 = nullptr;
    QLineEdit* text4 = nullptr;
    QLineEdit* text5 = nullptr;
    PrizeChart* msChart2 = nullptr;
};

} // namespace kalibet::ui
