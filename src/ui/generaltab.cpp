#include "generaltab.h"

#include "pictures.h"
#include "qtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace kalibet::ui {

namespace {

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1StringView(name)).arg(index);
}

const QString kRedButton = QStringLiteral("QPushButton { background-color: rgb(255, 0, 0); }");

} // namespace

GeneralTab::GeneralTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tabGeneral"));
    simpleModel = new ScrutinyListModel(scrutiny::ListKind::Simple, this);
    multipleModel = new ScrutinyListModel(scrutiny::ListKind::Multiple, this);

    auto* top = new QHBoxLayout;
    top->addWidget(buildStatusPanel(), 3);
    top->addWidget(buildControls(), 2);

    listView2 = buildList(simpleModel, "ListView2");
    listView4 = buildList(multipleModel, "ListView4");
    listView4->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(progressBar2);
    layout->addWidget(listView2, 1);
    layout->addWidget(listView4, 1);
}

QWidget* GeneralTab::buildStatusPanel()
{
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("statusPanel"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 8; ++i) {
        label9[static_cast<std::size_t>(i)] = new QLabel(frame);
        label9[static_cast<std::size_t>(i)]->setObjectName(indexed("Label9", i));
    }
    label9[0]->setText(QStringLiteral("- Peñas registradas a comprobar:"));
    label9[1]->setText(QStringLiteral("- Última actualización de sorteos:"));
    label9[4]->setText(QStringLiteral("- Próximo sorteo:"));
    QFont bold = font();
    bold.setBold(true);
    for (const int i : {2, 3, 5}) {
        label9[static_cast<std::size_t>(i)]->setFont(bold);
    }
    label9[6]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));
    label9[7]->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); font-weight: bold;"));
    label9[6]->setVisible(false);
    grid->addWidget(label9[0], 0, 0);
    grid->addWidget(label9[2], 0, 1);
    grid->addWidget(label9[1], 1, 0);
    grid->addWidget(label9[3], 1, 1);
    grid->addWidget(label9[4], 2, 0);
    grid->addWidget(label9[5], 2, 1);
    grid->addWidget(label9[7], 3, 1);
    grid->addWidget(label9[6], 4, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    timer2 = new QTimer(this);
    timer2->setObjectName(QStringLiteral("Timer2"));
    timer2->setInterval(500);
    return frame;
}

QWidget* GeneralTab::buildControls()
{
    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("scrutinyControls"));
    box->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(box);

    auto* sliderCaption = new QLabel(QStringLiteral("-Nº. de sorteos a ver:"), box);
    hScroll1 = new QScrollBar(Qt::Horizontal, box);
    hScroll1->setObjectName(QStringLiteral("HScroll1"));
    hScroll1->setRange(1, 1);
    hScroll1->setMinimumWidth(160);
    text3 = new QLineEdit(QStringLiteral("1"), box);
    text3->setObjectName(QStringLiteral("Text3"));
    text3->setReadOnly(true);
    text3->setMaximumWidth(60);
    text3->setAlignment(Qt::AlignCenter);

    auto* comboCaption = new QLabel(QStringLiteral("-Peña a ver:"), box);
    combo2 = new QComboBox(box);
    combo2->setObjectName(QStringLiteral("Combo2"));
    combo2->setMinimumContentsLength(20);

    check1 = new QCheckBox(QStringLiteral("Histórico"), box);
    check1->setObjectName(QStringLiteral("Check1"));
    check1->setToolTip(
        QStringLiteral("Resultados de una peña con sorteos anteriores a su creación"));
    check2 = new QCheckBox(QStringLiteral("Ver sólo si hay premio"), box);
    check2->setObjectName(QStringLiteral("Check2"));

    command1[0] = new QPushButton(qs(kSimpleCaption), box);
    command1[1] = new QPushButton(qs(kMultipleCaption), box);
    for (int i = 0; i < 2; ++i) {
        command1[static_cast<std::size_t>(i)]->setObjectName(indexed("Command1", i));
        command1[static_cast<std::size_t>(i)]->setMinimumHeight(30);
    }
    image5 = new QToolButton(box);
    image5->setObjectName(QStringLiteral("Image5"));
    image5->setIcon(QIcon(pictures::printButton(pictures::ButtonState::Normal, QSize(40, 40))));
    image5->setIconSize(QSize(40, 40));
    image5->setAutoRaise(true);
    image5->setToolTip(QStringLiteral("Imprimir el listado"));
    auto* printMenu = new QMenu(image5);
    previewAction = printMenu->addAction(QStringLiteral("Vista previa del listado"));
    previewAction->setObjectName(QStringLiteral("previewAction"));
    image5->setMenu(printMenu);
    image5->setPopupMode(QToolButton::MenuButtonPopup);

    grid->addWidget(sliderCaption, 0, 0);
    grid->addWidget(hScroll1, 0, 1);
    grid->addWidget(text3, 0, 2);
    grid->addWidget(comboCaption, 1, 0);
    grid->addWidget(combo2, 1, 1, 1, 2);
    grid->addWidget(check1, 2, 0);
    grid->addWidget(check2, 2, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1[0]);
    buttons->addWidget(command1[1]);
    buttons->addWidget(image5);
    grid->addLayout(buttons, 3, 0, 1, 3);

    progressBar2 = new QProgressBar(this);
    progressBar2->setObjectName(QStringLiteral("ProgressBar2"));
    progressBar2->setTextVisible(false);
    progressBar2->setMaximumHeight(8);
    progressBar2->setRange(0, 1);
    progressBar2->setValue(0);

    timer3 = new QTimer(this);
    timer3->setObjectName(QStringLiteral("Timer3"));
    timer3->setInterval(800);
    return box;
}

QTreeView* GeneralTab::buildList(ScrutinyListModel* model, const char* name)
{
    auto* view = new QTreeView(this);
    view->setObjectName(QLatin1StringView(name));
    view->setModel(model);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true); // millions of rows scroll without measuring each one
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setAlternatingRowColors(false);
    view->header()->setStretchLastSection(true);
    view->header()->setSectionsMovable(false);
    const int columns = model->columnCount();
    view->setColumnWidth(0, 12);
    for (int c = 1; c < columns - 1; ++c) {
        view->setColumnWidth(c, 34);
    }
    return view;
}

QTreeView* GeneralTab::listView(scrutiny::ListKind kind) const
{
    return kind == scrutiny::ListKind::Simple ? listView2 : listView4;
}

void GeneralTab::setButtonAlert(int index, bool red)
{
    QPushButton* button = command1[static_cast<std::size_t>(index)];
    button->setStyleSheet(red ? kRedButton : QString());
    button->setText(red ? qs(kPrizeCaption) : qs(index == 0 ? kSimpleCaption : kMultipleCaption));
}

bool GeneralTab::buttonIsRed(int index) const
{
    return !command1[static_cast<std::size_t>(index)]->styleSheet().isEmpty();
}

} // namespace kalibet::ui
