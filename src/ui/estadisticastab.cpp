#include "estadisticastab.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kalibet::ui {

EstadisticasTab::EstadisticasTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tabEstadisticas"));
    selectionArea = new QWidget(this);
    selectionArea->setObjectName(QStringLiteral("selectionArea"));
    // Hidden until it holds the weekday and period filters and the chart.
    selectionArea->setVisible(false);

    auto* box = new QGroupBox(QStringLiteral("Sorteos almacenados"), this);
    drawModel = new DrawListModel(this);
    listView3 = new QTreeView(box);
    listView3->setObjectName(QStringLiteral("ListView3"));
    listView3->setModel(drawModel);
    listView3->setRootIsDecorated(false);
    listView3->setItemsExpandable(false);
    listView3->setUniformRowHeights(true);
    listView3->setSelectionMode(QAbstractItemView::SingleSelection);
    listView3->setColumnWidth(0, 300);
    listView3->header()->setStretchLastSection(true);

    label7 = new QLabel(box);
    label7->setObjectName(QStringLiteral("Label7"));
    QFont bold = label7->font();
    bold.setBold(true);
    label7->setFont(bold);
    command8 = new QPushButton(QStringLiteral("Añadir todos los sorteos"), box);
    command8->setObjectName(QStringLiteral("Command8"));
    command5 = new QPushButton(QStringLiteral("Borrar todos los sorteos"), box);
    command5->setObjectName(QStringLiteral("Command5"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(label7, 1);
    buttons->addWidget(command8);
    buttons->addWidget(command5);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(listView3, 1);
    inner->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(selectionArea, 1);
    layout->addWidget(box, 1);
}

} // namespace kalibet::ui
