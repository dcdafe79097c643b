#include "gestor/resumenpenas.h"

#include "gestor/prizechart.h"
#include "widgets/qtext.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kalibet::ui {

namespace {

QLineEdit* readOnlyText(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    edit->setReadOnly(true);
    edit->setFrame(false);
    // Only shows a figure: the window's first focus must not land here and select it.
    edit->setFocusPolicy(Qt::ClickFocus);
    return edit;
}

} // namespace

ResumenPenas::ResumenPenas(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resumenPenas"));
    label2 = new QLabel(QStringLiteral("Suma aciertos peñas:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label13 = new QLabel(QStringLiteral("0"), this);
    label13->setObjectName(QStringLiteral("Label13"));
    QFont bold = label13->font();
    bold.setBold(true);
    label13->setFont(bold);
    text4 = readOnlyText("Text4", this);
    text5 = readOnlyText("Text5", this);
    // The summary is narrow: the chart wraps its title.
    msChart2 = new PrizeChart(qs(kChartTitle), qs(kNothingPlayed), this);
    msChart2->setObjectName(QStringLiteral("MSChart2"));
    // It gives way first where the screen is short: the money of all peñas shares the column.
    msChart2->setMinimumHeight(120);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(label2, 0, 0);
    grid->addWidget(label13, 0, 1);
    grid->addWidget(text4, 1, 0, 1, 2);
    grid->addWidget(text5, 2, 0, 1, 2);
    grid->addWidget(msChart2, 3, 0, 1, 2);
    grid->setRowStretch(3, 1);
}

void ResumenPenas::showSummary(const manager::PenaSummary& summary, int drawsPlayed)
{
    label13->setText(qs(summary.label13));
    text4->setText(qs(summary.text4));
    text4->setCursorPosition(0);
    text5->setText(qs(summary.text5));
    msChart2->setData(summary.chart, drawsPlayed > 0 || summary.chart.premios > 0);
}

} // namespace kalibet::ui
