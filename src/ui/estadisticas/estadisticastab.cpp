#include "estadisticas/estadisticastab.h"

#include "session/session.h"
#include "widgets/dialogs.h"
#include "widgets/filechooser.h"
#include "widgets/qtext.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace kalibet::ui {

EstadisticasTab::EstadisticasTab(const Services& services, session::Session& session,
                                 QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_session(session)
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
    // Room for the numbers of a draw in the list's type, and the rest for the date: the list
    // is narrow on a small screen.
    QFont mono = listView3->font();
    mono.setFamily(QStringLiteral("DejaVu Sans Mono"));
    mono.setBold(true);
    listView3->setColumnWidth(
        0,
        QFontMetrics(mono).horizontalAdvance(QStringLiteral("00-00-00-00-00-00  C: 00 R: 0")) + 16);
    listView3->header()->setStretchLastSection(true);

    label7 = new QLabel(box);
    label7->setObjectName(QStringLiteral("Label7"));
    QFont bold = label7->font();
    bold.setBold(true);
    label7->setFont(bold);
    // Why a selection took no draw, under the total; hidden when it took any.
    periodNote = new QLabel(box);
    periodNote->setObjectName(QStringLiteral("periodNote"));
    periodNote->setWordWrap(true);
    periodNote->setVisible(false);
    command8 = new QPushButton(QStringLiteral("Añadir todos los sorteos"), box);
    command8->setObjectName(QStringLiteral("Command8"));
    command5 = new QPushButton(QStringLiteral("Borrar todos los sorteos"), box);
    command5->setObjectName(QStringLiteral("Command5"));

    // The small picture buttons do the same as the commands beside them.
    image1_4 = new QToolButton(box);
    image1_4->setObjectName(QStringLiteral("Image1_4"));
    image1_4->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    image1_4->setToolTip(command8->text());
    image1_4->setAutoRaise(true);
    image1_2 = new QToolButton(box);
    image1_2->setObjectName(QStringLiteral("Image1_2"));
    image1_2->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    image1_2->setToolTip(command5->text());
    image1_2->setAutoRaise(true);

    // The total on a line of its own: the commands then fit beside the chart on a small screen.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(image1_4);
    buttons->addWidget(command8);
    buttons->addWidget(image1_2);
    buttons->addWidget(command5);
    buttons->addStretch(1);
    auto* inner = new QVBoxLayout(box);
    inner->addWidget(listView3, 1);
    inner->addWidget(label7);
    inner->addWidget(periodNote);
    inner->addLayout(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(selectionArea, 1);
    layout->addWidget(box, 1);

    connect(command8, &QPushButton::clicked, this, &EstadisticasTab::importDraws);
    connect(command5, &QPushButton::clicked, this, &EstadisticasTab::deleteAllDrawsCommand);
    connect(image1_4, &QToolButton::clicked, this, &EstadisticasTab::importDraws);
    connect(image1_2, &QToolButton::clicked, this, [this] {
        // Only while the button it stands for is enabled.
        if (command5->isEnabled()) {
            deleteAllDrawsCommand();
        }
    });
    connect(listView3, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { drawRowClicked(index.row()); });
}

void EstadisticasTab::hostSelection(QWidget* filtro, QWidget* grafico)
{
    auto* v = new QVBoxLayout(selectionArea);
    v->setContentsMargins(0, 0, 0, 0);
    filtro->setParent(selectionArea);
    grafico->setParent(selectionArea);
    v->addWidget(filtro);
    v->addWidget(grafico, 1);
    selectionArea->setVisible(true);
}

void EstadisticasTab::showSelection(const stats::DrawSelection& selection)
{
    if (selection.invalidArchive) {
        m_services.dialogs.message(window(), session::invalidArchiveMessage());
        storage::DrawArchive& archive = m_session.archive();
        const storage::IoResult emptied = archive.emptyInvalidArchive();
        if (!emptied.ok()) {
            showStorageFailure(emptied, "vaciar el archivo de sorteos");
            // The damaged file stays as it is on the disk; this run goes on without its draws.
            archive.close();
            archive.countRefresh();
        }
        Q_EMIT archiveEmptied(); // an empty archive cannot be damaged: this ends here
        return;
    }
    drawModel->setRows(selection.rows);
    label7->setText(qs(selection.label7));
    periodNote->setText(qs(selection.emptyReason));
    periodNote->setVisible(!selection.emptyReason.empty());
}

void EstadisticasTab::importDraws()
{
    const results::ImportDialog dialog;
    const QString chosen = chooseFileToOpen(m_services.dialogs, m_session.lastFolders(), window(),
                                            filecommand::kImportDrawFile, qs(dialog.title),
                                            qs(dialog.filterName) + QStringLiteral(" (") +
                                                qs(dialog.fileName) + QStringLiteral(")"));
    if (chosen.isEmpty()) {
        if (m_services.dialogs.question(window(), results::noFileChosenQuestion())) {
            m_services.dialogs.openLink(
                window(), QUrl(qs(results::shopAddress(m_session.settings.webAddress))));
        }
        return;
    }
    applyCommand(results::importDrawFile(m_session.archive(), fsPath(chosen)));
}

void EstadisticasTab::deleteAllDrawsCommand()
{
    const session::Message first = m_drawCommands.startDeleteAll();
    if (m_services.dialogs.question(window(), first)) {
        const results::CommandOutcome outcome = results::deleteAllDraws(m_session.archive());
        applyCommand(outcome);
        if (!outcome.carryOn) {
            return;
        }
    }
    if (m_services.dialogs.question(window(), results::resetPenasQuestion())) {
        applyCommand(results::resetPenas(m_session.penas(), m_session.today()));
    }
}

void EstadisticasTab::drawRowClicked(int row)
{
    const auto question = m_drawCommands.rowClicked();
    if (!question || row < 0 || static_cast<std::size_t>(row) >= drawModel->rows().size()) {
        return;
    }
    if (!m_services.dialogs.question(window(), *question)) {
        return;
    }
    const results::CommandOutcome outcome = results::deleteOneDraw(
        m_session.archive(), drawModel->rows(), static_cast<std::size_t>(row));
    drawModel->rowsChanged();
    applyCommand(outcome);
}

void EstadisticasTab::applyCommand(const results::CommandOutcome& outcome)
{
    for (const session::Message& message : outcome.messages) {
        m_services.dialogs.message(window(), message);
    }
    Q_EMIT archiveChanged(outcome);
}

void EstadisticasTab::showStorageFailure(const storage::IoResult& result, const std::string& what)
{
    if (result.ok()) {
        return;
    }
    m_services.dialogs.message(window(), session::storageFailureMessage(result, what));
}

} // namespace kalibet::ui
