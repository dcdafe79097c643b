#pragma once

#include "scrutinymodel.h"

#include <QWidget>

#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTimer;
class QToolButton;
class QTreeView;

namespace kalibet::ui {

/// Tab 0, "General": the draw status panel and the scrutiny area. A view only: the main window
/// fills it and reacts to its controls. Controls carry their program names as object names
/// ("Label9_3" for index 3) so that tests find them.
class GeneralTab final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GeneralTab)

public:
    static constexpr const char* kSimpleCaption = "S E N C I L L A";
    static constexpr const char* kMultipleCaption = "M Ú L T I P L E";
    static constexpr const char* kPrizeCaption = "P R E M I O";

    explicit GeneralTab(QWidget* parent = nullptr);

    // Draw status panel.
    std::array<QLabel*, 8> label9{};
    QTimer* timer2 = nullptr;

    // Scrutiny area.
    QTreeView* listView2 = nullptr;
    QTreeView* listView4 = nullptr;
    ScrutinyListModel* simpleModel = nullptr;
    ScrutinyListModel* multipleModel = nullptr;
    QScrollBar* hScroll1 = nullptr;
    QLineEdit* text3 = nullptr;
    QCheckBox* check1 = nullptr;
    QCheckBox* check2 = nullptr;
    QComboBox* combo2 = nullptr;
    QProgressBar* progressBar2 = nullptr;
    std::array<QPushButton*, 2> command1{};
    QTimer* timer3 = nullptr;
    QToolButton* image5 = nullptr;
    QAction* previewAction = nullptr; ///< "Vista previa del listado", in Image5's menu

    /// The list view of a kind.
    QTreeView* listView(scrutiny::ListKind kind) const;

    /// Gives a view button its normal colour and caption, or the alert's red and "P R E M I O".
    void setButtonAlert(int index, bool red);
    bool buttonIsRed(int index) const;

private:
    QWidget* buildStatusPanel();
    QWidget* buildControls();
    QTreeView* buildList(ScrutinyListModel* model, const char* name);
};

} // namespace kalibet::ui
