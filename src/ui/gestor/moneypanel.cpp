#include "gestor/moneypanel.h"

#include "csv/csvcommands.h"
#include "gestor/balancechart.h"
#include "money/summarycsv.h"
#include "reports/reportdatabase.h"
#include "session/session.h"
#include "widgets/dialogs.h"
#include "widgets/qtext.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPushButton>

namespace kalibet::ui {

namespace {

QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("-"), parent);
    label->setObjectName(name);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

/// A line of the narrow summary: always one line high, whether it says something or not (so
/// that what it shows never makes the window taller), cut with "…" where the column is too
/// narrow, the whole text in its tooltip.
class OneLineLabel final : public QLabel
{
public:
    using QLabel::QLabel;

    QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }
    QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()), fontMetrics().height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        const QRect room = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
        setToolTip(shown == text() ? QString() : text());
    }
};

QLabel* lineLabel(const QString& name, QWidget* parent, bool compact)
{
    QLabel* label = compact ? new OneLineLabel(parent) : new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(!compact);
    // A long sentence wraps to the width the figures give the block; it never widens it.
    label->setMinimumWidth(1);
    return label;
}

/// The labels of a money block, named "labelGanado" and so on, with `suffix` after the name:
/// the manager's detail says everything at length, the narrow summary (`compact`) in lines of
/// one line each.
void makeLabels(MoneyLabels& l, QWidget* parent, const QString& suffix, bool compact)
{
    l.ganado = valueLabel(QStringLiteral("labelGanado") + suffix, parent);
    l.netos = valueLabel(QStringLiteral("labelNetos") + suffix, parent);
    l.gastado = valueLabel(QStringLiteral("labelGastado") + suffix, parent);
    l.balance = valueLabel(QStringLiteral("labelBalance") + suffix, parent);
    l.sinImporte = lineLabel(QStringLiteral("labelSinImporte") + suffix, parent, compact);
    l.pendientes = lineLabel(QStringLiteral("labelPendientes") + suffix, parent, compact);
    l.nota = lineLabel(QStringLiteral("labelNota") + suffix, parent, compact);
    // Short enough for one line in the summary too.
    l.reintegro = lineLabel(QStringLiteral("labelReintegro") + suffix, parent, false);
    // A note, not a figure: in the colour of the lesser texts of the theme.
    l.reintegro->setForegroundRole(QPalette::PlaceholderText);
    if (compact) {
        l.reintegro->setWordWrap(false);
        l.reintegro->setText(QStringLiteral("Sin contar el reintegro."));
        l.reintegro->setToolTip(qs(money::kReintegroNote));
        // The summary of all peñas has no note of its own.
        l.nota->hide();
        return;
    }
    l.reintegro->setText(qs(money::kReintegroNote));
    for (QLabel* line : {l.sinImporte, l.pendientes, l.nota}) {
        line->hide();
    }
}

/// Red for a loss, green for a gain, in tones that read on light and dark backgrounds alike.
void colourBalance(QLabel* label, std::int64_t cents)
{
    // The window's colour, not the label's own (which holds the colour set before).
    const bool dark = label->parentWidget()->palette().color(QPalette::Window).lightness() < 128;
    QPalette p = label->palette();
    const QColor loss = dark ? QColor(0xFF, 0x80, 0x80) : QColor(0xB0, 0x10, 0x10);
    const QColor gain = dark ? QColor(0x80, 0xE0, 0x80) : QColor(0x10, 0x80, 0x10);
    p.setColor(QPalette::WindowText, cents < 0 ? loss : gain);
    label->setPalette(p);
}

/// A line shown only when it says something (a line of the summary keeps its room).
void setLine(QLabel* label, const std::string& text)
{
    label->setText(qs(text));
    if (dynamic_cast<OneLineLabel*>(label) == nullptr) {
        label->setVisible(!text.empty());
    }
}

void showTexts(MoneyLabels& l, const money::MoneyTexts& t, std::int64_t balanceCents)
{
    l.ganado->setText(qs(t.ganado));
    l.netos->setText(qs(t.netos));
    l.gastado->setText(qs(t.gastado));
    l.balance->setText(qs(t.balance));
    colourBalance(l.balance, balanceCents);
    setLine(l.sinImporte, t.sinImporte);
    setLine(l.pendientes, t.pendientes);
    setLine(l.nota, t.nota);
}

/// Four captions and their values in a grid, then the lines after them: in one column (the
/// narrow summary beside the tabs), or two lines of two (the manager's detail, which must not
/// grow the window).
void layOut(QGridLayout* grid, QWidget* parent, const MoneyLabels& l, bool detail)
{
    const char* captions[] = {
        "- Premios cobrados:", "- Gastado:", "- Premios netos:", "- Balance:"};
    QLabel* values[] = {l.ganado, l.gastado, l.netos, l.balance};
    for (int i = 0; i < 4; ++i) {
        QString caption = qs(captions[i]);
        if (!detail) {
            caption.remove(0, 2);
        }
        const int row = detail ? i / 2 : i;
        const int column = detail ? 2 * (i % 2) : 0;
        grid->addWidget(new QLabel(caption, parent), row, column);
        grid->addWidget(values[i], row, column + 1);
    }
    const int span = detail ? 4 : 2;
    int row = detail ? 2 : 4;
    for (QLabel* line : {l.sinImporte, l.pendientes, l.nota, l.reintegro}) {
        grid->addWidget(line, row++, 0, 1, span);
    }
    grid->setColumnStretch(span - 1, 1);
}

/// FNV-1a over what the money of all peñas depends on.
std::uint64_t inputsHash(const std::vector<storage::PenaRecord>& penas,
                         std::span<const storage::DrawRecord> draws, std::uint64_t amounts,
                         std::uint64_t history, float price)
{
    std::uint64_t h = 1469598103934665603ULL;
    const auto add = [&h](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            h = (h ^ bytes[i]) * 1099511628211ULL;
        }
    };
    add(&amounts, sizeof amounts);
    add(&history, sizeof history);
    add(&price, sizeof price);
    for (const storage::DrawRecord& d : draws) {
        add(d.numbers.data(), sizeof d.numbers);
        add(&d.drawDate, sizeof d.drawDate);
    }
    // Only what the money depends on: the counters and Dia2, which every scrutiny run moves,
    // are not among it.
    for (const storage::PenaRecord& p : penas) {
        add(p.Diasajugar.data(), p.Diasajugar.size());
        add(&p.NumApuestas, sizeof p.NumApuestas);
        add(&p.Dia1, sizeof p.Dia1);
        add(p.Apuestas.data(), sizeof p.Apuestas);
    }
    return h;
}

/// Tells, once, what went wrong with the amounts file or the history.
void tellNotices(session::Session& session, Dialogs& dialogs, QWidget* window)
{
    if (const auto notice = session.takeAmountsNotice()) {
        dialogs.message(window, *notice);
    }
    if (const auto notice = session.takeHistoryNotice()) {
        dialogs.message(window, *notice);
    }
}

} // namespace

MoneyPanel::MoneyPanel(session::Session& session, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("moneyPanel"));
    makeLabels(*this, this, QString(), false);
    // The manager places the chart (beside its prize chart); this panel fills it.
    chart = new BalanceChart;
    chart->setObjectName(QStringLiteral("balanceChart"));
    // The manager places the button too (beside the peña report).
    exportarResumen = new QPushButton(qs(CsvCommands::kExportSummaryCaption), this);
    exportarResumen->setObjectName(QStringLiteral("exportarResumenCsv"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    layOut(grid, this, *this, true);

    connect(exportarResumen, &QPushButton::clicked, this,
            [this] { CsvCommands(m_session, m_dialogs).exportSummary(this); });
}

void MoneyPanel::showPena(const storage::PenaRecord* pena, int position)
{
    m_money.reset();
    if (pena == nullptr) {
        for (QLabel* l : {ganado, netos, gastado, balance}) {
            l->setText(QStringLiteral("-"));
            l->setPalette(QPalette());
        }
        for (QLabel* l : {sinImporte, pendientes, nota}) {
            setLine(l, {});
        }
        chart->setSeries({});
        return;
    }
    const money::MoneyBook& book = m_session.moneyBook();
    tellNotices(m_session, m_dialogs, window());
    const money::PricedDraws priced(m_session.archive().draws(), m_session.amounts().amounts());
    m_money = book.moneyOf(priced, *pena, position, m_session.settings.pricePerBet, true);
    const money::MoneyTexts texts = money::moneyTexts(*m_money, book.timeline(position));
    showTexts(*this, texts, m_money->balanceCents());
    chart->setSeries(m_money->series, m_money->pendingDraws);

    // The copy for the peña report; the report shows it only under this peña's name and date,
    // so a failed write never shows another peña's money (the manager tells write failures).
    const reports::DineroRow row{pena->Nombre,  pena->Dia1,    texts.ganado,
                                 texts.gastado, texts.balance, m_money->drawsWithoutAmount};
    const reports::DineroMasRow more{pena->Nombre, pena->Dia1, texts.netos, texts.pendientes,
                                     texts.nota};
    (void)reports::ReportDatabase(m_session.dataPath()).writeDinero(row, more);
}

void MoneyPanel::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // The balance's red or green follows a change between a light and a dark theme.
    if (e->type() == QEvent::PaletteChange && m_money) {
        colourBalance(balance, m_money->balanceCents());
    }
}

MoneySummary::MoneySummary(session::Session& session, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("moneySummary"));
    makeLabels(*this, this, QStringLiteral("Total"), true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    // Lines close together: the column beside the tabs shares the window's height with the
    // chart above.
    grid->setVerticalSpacing(1);
    layOut(grid, this, *this, false);
}

void MoneySummary::refresh()
{
    const money::MoneyBook& book = m_session.moneyBook();
    tellNotices(m_session, m_dialogs, window());
    const std::vector<storage::PenaRecord> penas = m_session.penas().readAll();
    // The walk over every peña takes a while with hundreds of them: it runs again only when
    // what it reads changed (the refreshes run it far more often than that).
    const std::uint64_t inputs =
        inputsHash(penas, m_session.archive().draws(), m_session.amounts().generation(),
                   book.generation(), m_session.settings.pricePerBet);
    if (m_inputs == inputs) {
        return;
    }
    m_inputs = inputs;
    ++m_walks;
    const std::vector<money::PenaMoney> all =
        book.moneyOfAll(penas, m_session.archive().draws(), m_session.amounts().amounts(),
                        m_session.settings.pricePerBet);
    m_totals = money::sumMoney(all);
    showTexts(*this, money::moneyTexts(m_totals), m_totals.balanceCents());
}

void MoneySummary::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) {
        colourBalance(balance, m_totals.balanceCents());
    }
}

} // namespace kalibet::ui
