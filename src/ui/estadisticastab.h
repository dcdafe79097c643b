#pragma once

#include "drawlistmodel.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTreeView;

namespace kalibet::ui {

/// Tab 3, "Estadísticas": for now the draw list with its total and the commands on the archive.
/// The weekday and period filters and the chart take the space above the list.
class EstadisticasTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EstadisticasTab)

public:
    explicit EstadisticasTab(QWidget* parent = nullptr);

    QWidget* selectionArea = nullptr; ///< room for the selection controls and the chart
    QTreeView* listView3 = nullptr;
    DrawListModel* drawModel = nullptr;
    QLabel* label7 = nullptr;
    QPushButton* command8 = nullptr; ///< "Añadir todos los sorteos"
    QPushButton* command5 = nullptr; ///< "Borrar todos los sorteos"
};

} // namespace kalibet::ui
