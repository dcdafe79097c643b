#include "creacion/crea.h"

#include "creacion/slipgrid.h"
#include "creation/chooser.h"
#include "session/session.h"
#include "widgets/clicklabel.h"
#include "widgets/dialogs.h"
#include "widgets/qtext.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

namespace kalibet::ui {

namespace {

QLabel* namedLabel(const QString& text, const char* name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(name));
    return label;
}

QPushButton* namedButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

Crea::Crea(session::Session& session, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_session(session)
    , m_dialogs(dialogs)
    , m_random(creation::RandomNumbers::clockSeed())
    , m_editor(session, m_random)
{
    setObjectName(QStringLiteral("Crea"));
    setWindowTitle(qs(kTitle));
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    buildWidgets();
}

Crea::~Crea() = default;

void Crea::buildWidgets()
{
    label1 = namedLabel(QStringLiteral("Nombre de la Peña:"), "Label1", this);
    text1 = new QLineEdit(this);
    text1->setObjectName(QStringLiteral("Text1"));
    label1->setBuddy(text1);
    label4 = namedLabel(QStringLiteral("INTRODUZCA EL NOMBRE Y NÚMEROS:"), "Label4", this);
    QFont bold = label4->font();
    bold.setBold(true);
    label4->setFont(bold);
    picture1 = new SlipGrid(this);

    label2 = namedLabel(QStringLiteral("-Apuestas:"), "Label2", this);
    label3 = namedLabel(QStringLiteral("0"), "Label3", this);
    label3->setFont(bold);
    listView5 = new QListWidget(this);
    listView5->setObjectName(QStringLiteral("ListView5"));
    // The leading space of numbers below 10 lines the columns up in a fixed-width font.
    listView5->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    listView5->setMinimumWidth(200);

    auto* days = new QGroupBox(QStringLiteral("Día de juego"), this);
    auto* dayGrid = new QGridLayout(days);
    auto* dayGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < option.size(); ++i) {
        option[i] = new QRadioButton(qs(creation::kPlayDays[i].caption), days);
        option[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        dayGroup->addButton(option[i], static_cast<int>(i));
        dayGrid->addWidget(option[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    }
    option[creation::kDefaultPlayDay]->setChecked(true);

    command1 = namedButton(QStringLiteral("Grabar"), "Command1", this);
    command2 = namedButton(QStringLiteral("Borrar"), "Command2", this);
    command3 = namedButton(QStringLiteral("Aleatorio"), "Command3", this);
    label5 = new ClickLabel(QStringLiteral("X"), this);
    label5->setObjectName(QStringLiteral("Label5"));
    label5->setFont(bold);
    label5->setToolTip(QStringLiteral("Cerrar"));

    label7 = namedLabel(QStringLiteral("Modo Edición"), "Label7", this);
    label7->setFont(bold);
    label6 =
        namedLabel(QStringLiteral("¡ Los cambios que realice, serán grabados automáticamente !"),
                   "Label6", this);
    label6->setWordWrap(true);
    text2 = new QLineEdit(QStringLiteral("1"), this);
    text2->setObjectName(QStringLiteral("Text2"));
    text2->setReadOnly(true);
    text2->setMaximumWidth(50);
    hScroll1 = new QScrollBar(Qt::Horizontal, this);
    hScroll1->setObjectName(QStringLiteral("HScroll1"));
    hScroll1->setRange(1, 1);
    command4 = namedButton(QStringLiteral("Añadir apuesta"), "Command4", this);
    command5 = namedButton(QStringLiteral("Eliminar apuesta"), "Command5", this);

    auto* left = new QVBoxLayout;
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(label1);
    nameRow->addWidget(text1, 1);
    left->addLayout(nameRow);
    left->addWidget(label4);
    left->addWidget(picture1, 1);

    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(label7);
    top->addStretch(1);
    top->addWidget(label5);
    right->addLayout(top);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(label2);
    countRow->addWidget(label3);
    countRow->addStretch(1);
    right->addLayout(countRow);
    right->addWidget(listView5, 1);
    auto* selector = new QHBoxLayout;
    selector->addWidget(text2);
    selector->addWidget(hScroll1, 1);
    right->addLayout(selector);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(command4);
    editButtons->addWidget(command5);
    right->addLayout(editButtons);
    right->addWidget(label6);
    right->addWidget(days);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(command2);
    buttons->addWidget(command3);
    right->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    resize(640, 520);

    connect(picture1, &SlipGrid::cellClicked, this,
            [this](int cell) { apply(m_editor.clickCell(cell)); });
    connect(command1, &QPushButton::clicked, this, [this] { apply(m_editor.grabar()); });
    connect(command2, &QPushButton::clicked, this, [this] { apply(m_editor.borrar()); });
    connect(command3, &QPushButton::clicked, this, [this] { apply(m_editor.randomBet()); });
    connect(command4, &QPushButton::clicked, this, [this] { apply(m_editor.addBet()); });
    connect(command5, &QPushButton::clicked, this, [this] { apply(m_editor.removeBet()); });
    connect(label5, &ClickLabel::clicked, this, &QWidget::close);
    connect(text1, &QLineEdit::textEdited, this, &Crea::nameEdited);
    connect(dayGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (!m_refreshing) {
            apply(m_editor.selectDay(id));
        }
    });
    connect(hScroll1, &QScrollBar::valueChanged, this, &Crea::selectorMoved);
}

bool Crea::start()
{
    if (const auto failure = m_editor.open()) {
        m_dialogs.message(this, *failure);
        return false;
    }
    const bool editing = m_editor.editing();
    command1->setVisible(!editing);
    command2->setVisible(!editing);
    label3->setVisible(!editing);
    for (QWidget* w :
         std::initializer_list<QWidget*>{label6, label7, text2, hScroll1, command4, command5}) {
        w->setVisible(editing);
    }
    fitBetList();
    refresh();
    return true;
}

void Crea::fitBetList()
{
    // A line is two characters a number and a "-" between two, in a fixed-width font: the
    // widest takes that many digits, plus the frame, the item's margins and a vertical scroll
    // bar.
    const int numbers = std::max(1, m_editor.numbersPerBet());
    const QFontMetrics metrics(listView5->font());
    const int text = metrics.horizontalAdvance(QString(3 * numbers - 1, QLatin1Char('8')));
    const int chrome = 2 * listView5->frameWidth() +
                       listView5->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                       4 * metrics.averageCharWidth();
    listView5->setMinimumWidth(std::max(200, text + chrome));
}

Crea* Crea::openWindow(session::Session& session, Dialogs& dialogs, QWidget* owner)
{
    auto* crea = new Crea(session, dialogs, owner);
    if (!crea->start()) {
        crea->deleteLater();
        return nullptr;
    }
    crea->show();
    return crea;
}

void Crea::forceClose()
{
    m_closeAllowed = true;
    close();
}

void Crea::refresh()
{
    m_refreshing = true;
    label4->setText(qs(m_editor.label4Text()));
    for (int i = 0; i < 49; ++i) {
        picture1->setMarked(i, m_editor.isMarked(i));
    }
    const std::vector<std::string> lines = m_editor.betLines();
    listView5->clear();
    for (const std::string& line : lines) {
        listView5->addItem(qs(line));
    }
    if (!lines.empty()) {
        listView5->scrollToBottom();
    }
    label3->setText(qs(m_editor.betsEnteredText()));
    command1->setEnabled(m_editor.grabarEnabled());
    // Enter saves when a save is allowed.
    command1->setDefault(m_editor.grabarEnabled());
    command2->setEnabled(m_editor.borrarEnabled());
    command3->setEnabled(m_editor.aleatorioEnabled());
    if (text1->text() != qs(m_editor.name())) {
        const int cursor = text1->cursorPosition();
        text1->setText(qs(m_editor.name()));
        text1->setCursorPosition(std::min<int>(cursor, static_cast<int>(text1->text().size())));
    }
    const int day = m_editor.dayOption();
    if (day >= 0) {
        option[static_cast<std::size_t>(day)]->setChecked(true);
    } else {
        // A stored play day that no option names: show none ticked.
        QButtonGroup* group = option[0]->group();
        group->setExclusive(false);
        for (QRadioButton* o : option) {
            o->setChecked(false);
        }
        group->setExclusive(true);
    }
    if (m_editor.editing()) {
        hScroll1->setRange(1, m_editor.betCount());
        hScroll1->setValue(m_editor.shownBet());
        text2->setText(QString::number(m_editor.shownBet()));
        command4->setEnabled(m_editor.addEnabled());
    }
    m_refreshing = false;
}

void Crea::apply(const creation::Outcome& outcome)
{
    refresh();
    for (const session::Message& message : outcome.messages) {
        m_dialogs.message(this, message);
    }
    if (outcome.written) {
        if (m_editor.editing()) {
            Q_EMIT penaEdited();
        } else {
            Q_EMIT penaSaved();
        }
    }
    if (outcome.close) {
        m_closeAllowed = true;
        close();
    }
}

void Crea::nameEdited(const QString& text)
{
    apply(m_editor.nameChanged(utf8(text)));
}

void Crea::selectorMoved(int value)
{
    if (m_refreshing) {
        return;
    }
    apply(m_editor.showBet(value));
}

bool Crea::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) {
        Q_EMIT activated();
    }
    return handled;
}

void Crea::closeEvent(QCloseEvent* e)
{
    if (!m_closeAllowed) {
        const creation::Outcome outcome = m_editor.requestClose();
        for (const session::Message& message : outcome.messages) {
            m_dialogs.message(this, message);
        }
        if (!outcome.close) {
            e->ignore();
            return;
        }
    }
    m_session.betsEntered = 0;
    e->accept();
}

void Crea::reject()
{
    // Escape closes the window as "X" does (refused while an edited bet is incomplete).
    close();
}

} // namespace kalibet::ui
