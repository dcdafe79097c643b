#include "gestor/gestortab.h"

#include "domain/calendar.h"
#include "gestor/balancechart.h"
#include "gestor/memberspanel.h"
#include "gestor/moneypanel.h"
#include "gestor/prizechart.h"
#include "impresion/reportviewer.h"
#include "manager/penacommands.h"
#include "reports/resumenpena.h"
#include "session/session.h"
#include "widgets/dialogs.h"
#include "widgets/filechooser.h"
#include "widgets/qtext.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kalibet::ui {

namespace {

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1StringView(name)).arg(index);
}

QLabel* namedLabel(const char* name, QWidget* parent, const QString& text = {})
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(name));
    return label;
}

} // namespace

GestorTab::GestorTab(session::Session& session, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("tabGestor"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(buildList(), 3);
    // The detail scrolls on its own on a short screen, so that it never pushes the peña list's
    // commands out of sight.
    detailScroll = new QScrollArea(this);
    detailScroll->setObjectName(QStringLiteral("detailScroll"));
    detailScroll->setFrameShape(QFrame::NoFrame);
    detailScroll->setWidgetResizable(true);
    detailScroll->setWidget(buildDetail());
    fitDetailWidth();
    // The report and export commands above the detail, out of its scroll: always in sight.
    auto* right = new QWidget(this);
    auto* column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildReportCommands());
    column->addWidget(detailScroll, 1);
    layout->addWidget(right, 2);

    connect(listView1, &QTreeWidget::itemSelectionChanged, this, &GestorTab::selectionChanged);
    connect(command3, &QPushButton::clicked, this, &GestorTab::eliminar);
    connect(command7, &QPushButton::clicked, this, &GestorTab::editar);
    connect(command2, &QPushButton::clicked, this, &GestorTab::imprimir);
    connect(image1[0], &QToolButton::clicked, this, &GestorTab::eliminar);
    connect(image1[1], &QToolButton::clicked, this, &GestorTab::editar);
    connect(image1[3], &QToolButton::clicked, this, &GestorTab::imprimir);
    connect(exportarPenasCsv, &QPushButton::clicked, this, &GestorTab::exportPenasRequested);
    connect(image2, &QToolButton::clicked, this, &GestorTab::showReport);
    connect(guardarInformePdf, &QPushButton::clicked, this, &GestorTab::saveReportPdf);
    connect(socios, &MembersPanel::membersImported, this, [this] {
        if (m_shown) {
            showDetail(m_shownRecord);
        }
    });
}

QWidget* GestorTab::buildList()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    listView1 = new QTreeWidget(box);
    listView1->setObjectName(QStringLiteral("ListView1"));
    listView1->setHeaderLabels({QStringLiteral("Nombre"), QStringLiteral("Apuestas"),
                                QStringLiteral("Fecha creación"), QStringLiteral("Días a jugar")});
    listView1->setRootIsDecorated(false);
    listView1->setUniformRowHeights(true);
    listView1->setSelectionMode(QAbstractItemView::SingleSelection);
    listView1->setAllColumnsShowFocus(true);
    listView1->header()->setStretchLastSection(true);
    listView1->setColumnWidth(0, 200);
    v->addWidget(listView1, 1);

    auto* commands = new QHBoxLayout;
    command3 = new QPushButton(QStringLiteral("Eliminar peña"), box);
    command3->setObjectName(QStringLiteral("Command3"));
    command7 = new QPushButton(QStringLiteral("Editar Peña"), box);
    command7->setObjectName(QStringLiteral("Command7"));
    command2 = new QPushButton(QStringLiteral("Imprimir boletos"), box);
    command2->setObjectName(QStringLiteral("Command2"));
    // The small picture buttons beside the commands do the same.
    struct Shortcut
    {
        int index;
        QStyle::StandardPixmap icon;
        const char* tip;
    };
    const Shortcut shortcuts[] = {{0, QStyle::SP_TrashIcon, "Eliminar peña"},
                                  {1, QStyle::SP_FileDialogDetailedView, "Editar Peña"},
                                  {3, QStyle::SP_DialogSaveButton, "Imprimir boletos"}};
    for (const Shortcut& s : shortcuts) {
        auto* b = new QToolButton(box);
        b->setObjectName(indexed("Image1", s.index));
        b->setIcon(style()->standardIcon(s.icon));
        b->setToolTip(qs(s.tip));
        b->setAutoRaise(true);
        image1[static_cast<std::size_t>(s.index)] = b;
    }
    commands->addWidget(image1[0]);
    commands->addWidget(command3);
    commands->addWidget(image1[1]);
    commands->addWidget(command7);
    commands->addWidget(image1[3]);
    commands->addWidget(command2);
    commands->addStretch(1);
    exportarPenasCsv = new QPushButton(QStringLiteral("Exportar peñas (CSV)..."), box);
    exportarPenasCsv->setObjectName(QStringLiteral("exportarPenasCsv"));
    commands->addWidget(exportarPenasCsv);
    v->addLayout(commands);
    return box;
}

QWidget* GestorTab::buildDetail()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);

    listView5 = new QTreeWidget(box);
    listView5->setObjectName(QStringLiteral("ListView5"));
    listView5->setHeaderLabels({QStringLiteral("Apuestas")});
    listView5->setRootIsDecorated(false);
    listView5->setUniformRowHeights(true);
    listView5->setSelectionMode(QAbstractItemView::NoSelection);
    listView5->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // It takes the room first (up to the height of its rows, set with the peña), the chart the
    // rest.
    v->addWidget(listView5, 2);

    label28 = namedLabel("Label28", box);
    label29 = namedLabel("Label29", box);
    QFont bold = label28->font();
    bold.setBold(true);
    label28->setFont(bold);
    label29->setFont(bold);
    auto* kind = new QHBoxLayout;
    kind->addWidget(label28);
    kind->addWidget(label29, 1);
    v->addLayout(kind);

    auto* counters = new QGridLayout;
    const char* captions[] = {"-Aciertos de 3: ", "-Aciertos de 4: ", "-Aciertos de 5: ",
                              "-Aciertos de 6: ", "-Aciertos de 5+C: "};
    for (int i = 0; i < 5; ++i) {
        auto* caption = namedLabel("", box, qs(captions[i]));
        caption->setObjectName(indexed("Label1", i));
        label3[static_cast<std::size_t>(i)] = new QLabel(QStringLiteral("0"), box);
        label3[static_cast<std::size_t>(i)]->setObjectName(indexed("Label3", i));
        label3[static_cast<std::size_t>(i)]->setFont(bold);
        counters->addWidget(caption, i, 0);
        counters->addWidget(label3[static_cast<std::size_t>(i)], i, 1);
    }
    counters->addWidget(namedLabel("Label14", box, QStringLiteral("Aciertos")), 0, 2);
    label16 = namedLabel("Label16", box, QStringLiteral("-"));
    label16->setFont(bold);
    counters->addWidget(label16, 0, 3);
    counters->addWidget(namedLabel("Label18", box, QStringLiteral("Sorteos")), 1, 2);
    counters->addWidget(namedLabel("Label19", box, QStringLiteral("participados:")), 2, 2);
    label17 = namedLabel("Label17", box, QStringLiteral("-"));
    label17->setFont(bold);
    counters->addWidget(label17, 2, 3);
    counters->addWidget(namedLabel("Label36", box, QStringLiteral("- Gasto semanal:")), 3, 2);
    label37 = namedLabel("Label37", box);
    label37->setFont(bold);
    counters->addWidget(label37, 3, 3);
    counters->setColumnStretch(3, 1);
    v->addLayout(counters);

    msChart3 = new PrizeChart(qs(kChartTitle), qs(PrizeChart::kNoDrawPlayed), box);
    msChart3->setObjectName(QStringLiteral("MSChart3"));
    // Room enough for the axis figures beside the bars.
    msChart3->setMinimumHeight(230);
    money = new MoneyPanel(m_session, m_dialogs, box);
    v->addWidget(money);
    auto* charts = new QTabWidget(box);
    charts->setObjectName(QStringLiteral("chartTabs"));
    charts->addTab(msChart3, QStringLiteral("Aciertos"));
    charts->addTab(money->chart, QStringLiteral("Balance"));
    v->addWidget(charts, 1);
    socios = new MembersPanel(m_session, m_dialogs, box);
    v->addWidget(socios);
    return box;
}

QWidget* GestorTab::buildReportCommands()
{
    auto* frame13 = new QGroupBox(QStringLiteral("Informe de la peña"), this);
    frame13->setObjectName(QStringLiteral("Frame13"));
    // Two rows: no wider than the detail below it.
    auto* f = new QGridLayout(frame13);
    image2 = new QToolButton(frame13);
    image2->setObjectName(QStringLiteral("Image2_1"));
    image2->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    image2->setText(QStringLiteral("Ver informe o imprimir"));
    image2->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    guardarInformePdf = new QPushButton(QStringLiteral("Guardar en PDF..."), frame13);
    guardarInformePdf->setObjectName(QStringLiteral("guardarInformePdf"));
    guardarInformePdf->setToolTip(QStringLiteral("El informe de la peña mostrada, en un PDF"));
    money->exportarResumen->setParent(frame13);
    f->addWidget(image2, 0, 0);
    f->addWidget(guardarInformePdf, 0, 1);
    f->addWidget(money->exportarResumen, 1, 0, 1, 2, Qt::AlignLeft);
    f->setColumnStretch(2, 1);
    return frame13;
}

void GestorTab::setCommandsEnabled(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(command3), static_cast<QWidget*>(command7),
                       static_cast<QWidget*>(command2), static_cast<QWidget*>(image2),
                       static_cast<QWidget*>(guardarInformePdf)}) {
        w->setEnabled(enabled);
    }
}

void GestorTab::refresh()
{
    const std::vector<storage::PenaRecord> penas = m_session.penas().readAll();
    const manager::PenaList list = manager::penaList(penas, m_session.drawsPlayed);
    m_refreshing = true;
    listView1->setUpdatesEnabled(false);
    listView1->clear();
    if (list.rows.empty()) {
        listView1->addTopLevelItem(new QTreeWidgetItem({qs(manager::kEmptyListText)}));
    } else {
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(list.rows.size()));
        for (const manager::PenaListRow& row : list.rows) {
            items.append(new QTreeWidgetItem(
                {qs(row.nombre), qs(row.apuestas), qs(row.fecha), qs(row.dias)}));
        }
        listView1->addTopLevelItems(items);
    }
    // Peña 1 is shown, but no row is selected: a command needs a row the user picked.
    listView1->clearSelection();
    listView1->setCurrentItem(nullptr);
    listView1->setUpdatesEnabled(true);
    m_refreshing = false;
    m_session.selectedPena = 0;
    m_session.nextPenaRecord = static_cast<int>(penas.size()) + 1;
    setCommandsEnabled(list.commandsEnabled);
    if (!list.commandsEnabled) {
        listView5->clear();
        for (QLabel* l : label3) {
            l->setText(QStringLiteral("0"));
        }
    }
    showDetail(1);
    m_summary = list.summary;
    Q_EMIT summaryChanged(m_summary, m_session.drawsPlayed);
}

void GestorTab::showDetail(int k)
{
    const bool empty = listView1->topLevelItemCount() == 0 ||
                       listView1->topLevelItem(0)->text(0) == qs(manager::kEmptyListText);
    m_shown.reset();
    m_shownRecord = 0;
    if (!empty) {
        m_shown = m_session.penas().read(k);
        m_shownRecord = k;
        if (!m_shown) {
            // The file changed under the list (another copy of the program, a restore).
            m_dialogs.message(this, manager::corruptPenaFileMessage(62));
            return;
        }
    }
    m_detail = manager::penaDetail(m_shown ? &*m_shown : nullptr, m_session.archive().draws());
    // Where the user scrolled the detail to stays as the peña shown changes.
    QScrollBar* scroll = detailScroll->verticalScrollBar();
    const int scrolledTo = scroll->value();

    listView5->setUpdatesEnabled(false);
    listView5->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_detail.bets.size()));
    for (const std::string& line : m_detail.bets) {
        items.append(new QTreeWidgetItem({qs(line)}));
    }
    listView5->addTopLevelItems(items);
    listView5->setUpdatesEnabled(true);
    // The list grows with its rows up to about 22, then scrolls (225 twips a row). Where the
    // window is short it gives way down to three rows and scrolls: a peña of many bets never
    // makes the window taller.
    const int rowHeight = QFontMetrics(listView5->font()).height() + 4;
    const int header = listView5->header()->sizeHint().height();
    const int frame = 2 * listView5->frameWidth();
    const int full = header + frame + m_detail.listHeightTwips * rowHeight / 225;
    listView5->setMinimumHeight(std::min(full, header + frame + 3 * rowHeight));
    listView5->setMaximumHeight(full);

    if (m_shown) {
        for (std::size_t i = 0; i < 5; ++i) {
            label3[i]->setText(qs(m_detail.label3[i]));
        }
    }
    label17->setText(qs(m_detail.label17));
    label16->setText(qs(m_detail.label16));
    label28->setText(qs(m_detail.label28));
    label29->setText(qs(m_detail.label29));
    msChart3->setData(m_detail.chart);
    writeReportTables();
    money->showPena(m_shown ? &*m_shown : nullptr, m_shownRecord);
    // The members' accounts follow whatever changed the money: a scrutiny, a price, an edit.
    socios->showPena(m_shown ? &*m_shown : nullptr, m_shownRecord);
    fitDetailWidth();
    // The detail's new height is laid out now, so that the scroll can go back where it was.
    QCoreApplication::sendPostedEvents(detailScroll->widget(), QEvent::LayoutRequest);
    QCoreApplication::sendPostedEvents(detailScroll, QEvent::LayoutRequest);
    scroll->setValue(scrolledTo);
}

void GestorTab::fitDetailWidth()
{
    // As wide as its figures need (they change with the peña): only its height gives way. The
    // page itself scrolls where the window is narrower.
    detailScroll->setMinimumWidth(detailScroll->widget()->minimumSizeHint().width() +
                                  detailScroll->verticalScrollBar()->sizeHint().width());
}

void GestorTab::showNewCounters()
{
    const std::vector<storage::PenaRecord> penas = m_session.penas().readAll();
    m_summary = manager::penaList(penas, m_session.drawsPlayed).summary;
    Q_EMIT summaryChanged(m_summary, m_session.drawsPlayed);
    if (m_shown) {
        showDetail(m_shownRecord);
    }
}

void GestorTab::writeReportTables()
{
    m_reportCopy = writeReportCopy();
    reportDatabaseResult(m_reportCopy);
}

reports::DbResult GestorTab::writeReportCopy()
{
    const storage::PenaRecord none;
    const reports::Resumen resumen =
        reports::resumenPena(m_shown ? *m_shown : none, m_session.settings.pricePerBet,
                             m_detail.label16, m_detail.label17);
    // The weekly cost is shown whether or not the copy for the report could be written.
    label37->setText(qs(resumen.label37));
    return reports::ReportDatabase(m_session.dataPath())
        .writePenaReport(m_detail.bets, resumen.row);
}

void GestorTab::reportDatabaseResult(const reports::DbResult& result)
{
    m_notices.tell(this, m_dialogs, result);
}

void GestorTab::selectionChanged()
{
    if (m_refreshing) {
        return;
    }
    const QList<QTreeWidgetItem*> selected = listView1->selectedItems();
    if (selected.size() != 1 || selected.front()->text(0) == qs(manager::kEmptyListText)) {
        m_session.selectedPena = 0;
        return;
    }
    const int k = listView1->indexOfTopLevelItem(selected.front()) + 1;
    showDetail(k);
    m_session.selectedPena = m_shown ? k : 0;
}

std::optional<storage::PenaRecord> GestorTab::selectedForCommand()
{
    const int count = m_session.penas().count();
    if (const auto refusal = manager::checkSelection(m_session.selectedPena, count)) {
        m_dialogs.message(this, *refusal);
        return std::nullopt;
    }
    // Reread: the command acts on the peña the user sees selected, never on a stale copy.
    std::optional<storage::PenaRecord> pena = m_session.penas().read(m_session.selectedPena);
    if (!pena) {
        m_dialogs.message(this, manager::noSelectionMessage());
    }
    return pena;
}

void GestorTab::eliminar()
{
    const std::optional<storage::PenaRecord> pena = selectedForCommand();
    if (!pena) {
        return;
    }
    if (!m_dialogs.question(this, manager::deleteQuestion(pena->Nombre))) {
        return;
    }
    const storage::IoResult result = manager::deletePena(m_session);
    if (!result.ok()) {
        m_dialogs.message(this, session::storageFailureMessage(result, "eliminar la peña"));
        return;
    }
    Q_EMIT penaDeleted();
}

void GestorTab::editar()
{
    const std::optional<storage::PenaRecord> pena = selectedForCommand();
    if (!pena) {
        return;
    }
    if (const auto warning = manager::startEdit(m_session, *pena)) {
        m_dialogs.message(this, *warning);
    }
    Q_EMIT editRequested(m_session.selectedPena);
}

void GestorTab::imprimir()
{
    if (selectedForCommand()) {
        Q_EMIT printRequested(m_session.selectedPena);
    }
}

bool GestorTab::reportCopyReady()
{
    if (!m_reportCopy.ok()) {
        // Kalibet.db still holds another peña: write the one shown again (the file may be free
        // by now), and show nothing rather than the wrong peña when it still cannot be written.
        m_reportCopy = writeReportCopy();
        if (!m_reportCopy.ok()) {
            if (m_reportCopy.rebuilt) {
                m_dialogs.message(this, reports::rebuiltMessage());
            }
            m_dialogs.message(this, reports::reportRefusedMessage(
                                        m_shown ? m_shown->Nombre : std::string(), m_reportCopy));
            return false;
        }
        reportDatabaseResult(m_reportCopy);
    }
    return true;
}

QString GestorTab::reportName() const
{
    return QStringLiteral("Informe de la peña %1 %2")
        .arg(m_shown ? qs(m_shown->Nombre).trimmed() : QString(),
             qs(domain::shortDateText(m_session.today())).replace(u'/', u'-'));
}

void GestorTab::showReport()
{
    if (reportCopyReady()) {
        ui::showReport(this, m_dialogs, m_session.folders(), reports::ReportKind::Pena,
                       m_session.today(), reportName());
    }
}

void GestorTab::saveReportPdf()
{
    if (!m_shown || !reportCopyReady()) {
        return;
    }
    QString path = chooseFileToSave(
        m_dialogs, m_session.lastFolders(), this, filecommand::kPenaReportPdf,
        QStringLiteral("Guardar el informe en PDF"), QStringLiteral("Documentos PDF (*.pdf)"),
        reportName() + QStringLiteral(".pdf"));
    if (path.isEmpty()) {
        return;
    }
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    ui::saveReportPdf(this, m_dialogs, m_session.folders(), reports::ReportKind::Pena,
                      m_session.today(), path);
}

} // namespace kalibet::ui
