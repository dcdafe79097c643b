/*
 * Fills the members list of one peña and carries its commands through to the store. showPena is
 * the centre: it loads the members, works out their accounts, rebuilds the rows and enables the
 * buttons. Each command checks what was typed, sends the change through kept and, once it is
 * stored, calls reshow, which reads the peña again and returns to showPena. Rows,
 * m_statement.members and m_members belong to the same load, so they are replaced together. The
 * dialogs remember the position they were opened for, because m_position may move while they are
 * open.
 */
#include "gestor/memberspanel.h"

#include "csv/csvcommands.h"
#include "gestor/memberdialogs.h"
#include "impresion/reportviewer.h"
#include "members/memberbook.h"
#include "money/eurotext.h"
#include "reports/membersreport.h"
#include "session/session.h"
#include "widgets/dialogs.h"
#include "widgets/filechooser.h"
#include "widgets/qtext.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kalibet::ui {

namespace {

const char* const kTitle = "Socios";
/// The rows the list shows before it scrolls: a peña of many members never makes the detail
/// much taller.
constexpr int kRowsShown = 8;

QPushButton* button(const char* name, const char* text, QWidget* parent)
{
    auto* b = new QPushButton(qs(text), parent);
    b->setObjectName(QLatin1StringView(name));
    return b;
}

// The common shape of a refusal: the section's title and a warning icon, so that callers supply
// only the sentence.
session::Message refusal(const std::string& text)
{
    return {text, kTitle, session::Icon::Warning};
}

// Raises only an ASCII letter: "el nombre" becomes "El nombre", while an empty text or one
// starting with an accented letter comes back as it was.
std::string firstUpper(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') {
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    }
    return text;
}

/// The day typed, or nothing after the refusal's message.
std::optional<domain::DayCount> typedDate(Dialogs& dialogs, QWidget* parent, const QString& text,
                                          const char* what)
{
    // Surrounding blanks are forgiven. `what` completes the sentence of the refusal, so "de alta"
    // gives "La fecha de alta no es válida".
    if (const auto day = members::parseDate(utf8(text.trimmed()))) {
        return day;
    }
    dialogs.message(parent, refusal(std::string("La fecha ") + what +
                                    " no es válida: escríbala "
                                    "como dd/mm/aaaa (06/01/2025)."));
    return std::nullopt;
}

/// The member the dialog's fields describe (keeping `base`'s id), or nothing after the
/// refusal's message. The name and the shares are checked here so that the message can say
/// which field is wrong; the store checks them all again.
std::optional<members::Member> typedMember(Dialogs& dialogs, MemberDialog* d, members::Member base)
{
    // Fields are checked from top to bottom and the first wrong one ends the check, so the user
    // gets one message at a time.
    const members::NameCheck name = members::checkName(utf8(d->nombre->text()));
    if (!name.error.empty()) {
        dialogs.message(d, refusal(firstUpper(name.error) + "."));
        return std::nullopt;
    }
    const auto shares = members::parseShares(utf8(d->participaciones->text()));
    if (!shares) {
        dialogs.message(d, refusal("Las participaciones deben ser un número entero de 1 a " +
                                   std::to_string(members::kMaxShares) + "."));
        return std::nullopt;
    }
    const auto joined = typedDate(dialogs, d, d->desde->text(), "de alta");
    if (!joined) {
        return std::nullopt;
    }
    // The old leaving date goes first: emptying the field while editing makes a former member
    // active again. A dialog without that field (`hasta` null) always gives a member who has not
    // left.
    base.left.reset();
    if (d->hasta != nullptr && !d->hasta->text().trimmed().isEmpty()) {
        const auto left = typedDate(dialogs, d, d->hasta->text(), "de baja");
        if (!left) {
            return std::nullopt;
        }
        base.left = *left;
    }
    // `base` changes its remaining fields only after every check has passed. The name is the one
    // checkName returned, not the raw text of the field.
    base.name = name.name;
    base.shares = *shares;
    base.joined = *joined;
    base.note = utf8(d->nota->text().trimmed());
    return base;
}

/// Red for a loss, green for a gain, in tones that read on light and dark backgrounds alike.
QColor balanceColour(const QWidget* list, std::int64_t cents)
{
    // Judged by the list's own background, on a scale of 0 to 255: a white base (255) takes the
    // deep tones, a black one (0) the pale ones.
    const bool dark = list->palette().color(QPalette::Base).lightness() < 128;
    // Zero is not a loss: a balance of 0 cents is green, -1 is red.
    if (cents < 0) {
        return dark ? QColor(0xFF, 0x80, 0x80) : QColor(0xB0, 0x10, 0x10);
    }
    return dark ? QColor(0x80, 0xE0, 0x80) : QColor(0x10, 0x80, 0x10);
}

} // namespace

MembersPanel::MembersPanel(session::Session& session, Dialogs& dialogs, QWidget* parent)
    : QGroupBox(qs(kTitle), parent)
    , m_session(session)
    , m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("socios"));
    anadir = button("anadirSocio", "Añadir socio", this);
    editar = button("editarSocio", "Editar socio", this);
    baja = button("bajaSocio", "Dar de baja", this);
    pago = button("anotarPago", "Anotar pago", this);
    verEstado = new QToolButton(this);
    verEstado->setObjectName(QStringLiteral("verEstadoSocios"));
    verEstado->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Short, under "Socios": the section stays as narrow as the money above it.
    verEstado->setText(QStringLiteral("Estado de cuentas"));
    verEstado->setToolTip(QStringLiteral("Estado de cuentas de socios: verlo o imprimirlo"));
    verEstado->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    estadoPdf = button("estadoSociosPdf", "Guardar en PDF...", this);
    estadoPdf->setToolTip(QStringLiteral("El estado de cuentas de socios, en un PDF"));
    exportar = button("exportarSociosCsv", CsvCommands::kExportMembersCaption, this);
    importar = button("importarSociosCsv", CsvCommands::kImportMembersCaption, this);

    sinSocios = new QLabel(QStringLiteral("Esta peña no tiene socios."), this);
    sinSocios->setObjectName(QStringLiteral("sinSocios"));
    sinSocios->setWordWrap(true);
    // An explicit minimum replaces the label's own, so a long sentence wraps instead of widening
    // the section.
    sinSocios->setMinimumWidth(1);
    lista = new QTreeWidget(this);
    lista->setObjectName(QStringLiteral("listaSocios"));
    lista->setHeaderLabels({QStringLiteral("Socio"), QStringLiteral("Part."),
                            QStringLiteral("Pagado"), QStringLiteral("Balance")});
    lista->setRootIsDecorated(false);
    lista->setUniformRowHeights(true);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setAllColumnsShowFocus(true);
    // The spare width goes to the name in column 0. With the last section stretching as well,
    // Balance would take part of it and stand away from the other figures.
    lista->header()->setStretchLastSection(false);
    lista->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c) {
        lista->header()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        lista->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    pendientes = new QLabel(this);
    pendientes->setObjectName(QStringLiteral("pendientesSocios"));
    pendientes->setWordWrap(true);
    pendientes->setMinimumWidth(1);
    pendientes->hide();

    auto* v = new QVBoxLayout(this);
    // Narrow side margins: the section is no wider than the money above it.
    const QMargins m = v->contentsMargins();
    v->setContentsMargins(3, m.top(), 3, m.bottom());
    // Two by two, for the same reason.
    auto* commands = new QGridLayout;
    commands->addWidget(anadir, 0, 0);
    commands->addWidget(editar, 0, 1);
    commands->addWidget(baja, 1, 0);
    commands->addWidget(pago, 1, 1);
    // Column 2 holds nothing: it takes the spare width, so the buttons stay together on the left.
    commands->setColumnStretch(2, 1);
    v->addLayout(commands);
    v->addWidget(sinSocios);
    v->addWidget(lista);
    v->addWidget(pendientes);
    auto* report = new QHBoxLayout;
    report->addWidget(verEstado);
    report->addWidget(estadoPdf);
    report->addStretch(1);
    v->addLayout(report);
    auto* csv = new QHBoxLayout;
    csv->addWidget(exportar);
    csv->addWidget(importar);
    csv->addStretch(1);
    v->addLayout(csv);

    connect(anadir, &QPushButton::clicked, this, &MembersPanel::addMember);
    connect(editar, &QPushButton::clicked, this, &MembersPanel::editMember);
    connect(baja, &QPushButton::clicked, this, &MembersPanel::removeMember);
    connect(pago, &QPushButton::clicked, this, &MembersPanel::enterPayment);
    // The item and column of the signal are dropped: editMember works from the selection, the same
    // as its button does.
    connect(lista, &QTreeWidget::itemDoubleClicked, this, &MembersPanel::editMember);
    connect(verEstado, &QToolButton::clicked, this, &MembersPanel::showStatement);
    connect(estadoPdf, &QPushButton::clicked, this, &MembersPanel::saveStatementPdf);
    connect(exportar, &QPushButton::clicked, this,
            [this] { CsvCommands(m_session, m_dialogs).exportMembers(window()); });
    connect(importar, &QPushButton::clicked, this, &MembersPanel::importMembers);
    // Comes last because it touches the list, the labels and the buttons made above. With no peña
    // it reads no members and leaves the section in its empty state.
    showPena(nullptr, 0);
}

void MembersPanel::tellNotices()
{
    if (const auto notice = m_session.takeHistoryNotice()) {
        m_dialogs.message(window(), *notice);
    }
}

void MembersPanel::showPena(const storage::PenaRecord* pena, int position)
{
    // The record is copied, so the caller's pointer need only last for this call; reshow passes
    // the address of a local.
    m_pena = pena != nullptr ? std::optional<storage::PenaRecord>(*pena) : std::nullopt;
    m_position = pena != nullptr ? position : 0;
    // Cleared before anything is loaded, so that the accounts of the peña shown before cannot
    // remain when there is no peña or it has no members.
    m_members = {};
    m_statement = {};
    QString why;
    if (m_pena) {
        // A failure does not stop the refresh: its text is kept in `why`, which later goes into
        // sinSocios and keeps "Añadir socio" disabled.
        const members::Outcome loaded = m_session.loadMembers(m_position, m_members);
        tellNotices();
        if (!loaded) {
            why = qs("No se pudieron leer los socios: " + loaded.error + ".");
        }
    }
    std::string pending;
    // The money of the peña is worked out only when there are members to share it; otherwise
    // m_statement stays empty and the list is hidden.
    if (!m_members.empty()) {
        const money::MoneyBook& book = m_session.moneyBook();
        const money::PricedDraws priced(m_session.archive().draws(), m_session.amounts().amounts());
        const money::PenaMoney money =
            book.moneyOf(priced, *m_pena, m_position, m_session.settings.pricePerBet, false, true);
        m_statement = members::statementOf(money, m_members);
        // One count above zero in one member is enough: members with {0, 0} and {0, 2} show the
        // line, and with zeros throughout it stays hidden.
        const bool anyPending =
            std::any_of(m_statement.members.begin(), m_statement.members.end(),
                        [](const members::MemberStatement& s) {
                            return std::any_of(s.pendingBets.begin(), s.pendingBets.end(),
                                               [](std::int64_t n) { return n > 0; });
                        });
        if (anyPending) {
            pending = "Balances " + money::pendingText(money.pendingBets) + ".";
        }
    }

    // Taken before clear(), which deletes the items. The selection is remembered by row number,
    // not by member.
    const int selectedRow =
        lista->currentItem() != nullptr ? lista->indexOfTopLevelItem(lista->currentItem()) : -1;
    lista->setUpdatesEnabled(false);
    lista->clear();
    QList<QTreeWidgetItem*> items;
    // Rows follow the statement's order, with one row for each member. selectedMember and
    // enterPayment use the row number as an index into this vector, so sorting or filtering the
    // list alone would make them pick the wrong member.
    for (const members::MemberStatement& s : m_statement.members) {
        const members::StatementTexts t = members::statementTexts(s);
        QString name = qs(s.member.name);
        if (!t.hasta.empty()) {
            name += QStringLiteral(" (baja desde %1)").arg(qs(t.hasta));
        }
        auto* item =
            new QTreeWidgetItem({name, qs(t.participaciones), qs(t.pagado), qs(t.balance)});
        for (int c = 1; c < 4; ++c) {
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Column 3 keeps its red or green even for a former member, since the loop below greys
        // only columns 0 to 2.
        item->setForeground(3, balanceColour(lista, s.balanceCents()));
        if (s.member.left) {
            // A former member: in the lesser colour of the theme.
            for (int c = 0; c < 3; ++c) {
                item->setForeground(c, lista->palette().color(QPalette::PlaceholderText));
            }
        }
        QString tip =
            qs("Socio desde el " + t.desde) +
            (t.hasta.empty() ? QString() : qs(", de baja desde el " + t.hasta)) +
            qs(". Su parte del gasto: " + t.gasto + "; de los premios: " + t.premios + ".");
        if (!t.pendientes.empty()) {
            tip += qs("\nBalance " + t.pendientes + ".");
        }
        if (!s.member.note.empty()) {
            tip += qs("\n" + s.member.note);
        }
        item->setToolTip(0, tip);
        items.append(item);
    }
    lista->addTopLevelItems(items);
    // A row beyond the new end is dropped: with row 5 remembered and 3 members now, nothing is
    // selected.
    if (selectedRow >= 0 && selectedRow < lista->topLevelItemCount()) {
        lista->setCurrentItem(lista->topLevelItem(selectedRow));
    }
    lista->setUpdatesEnabled(true);
    // As tall as its rows up to kRowsShown, then it scrolls.
    // The rows' own height (the delegate's); a guess from the font only while there is none.
    const int hinted = lista->sizeHintForRow(0);
    const int rowHeight = hinted > 0 ? hinted : fontMetrics().height() + 4;
    // At least one row, so the height is never just the header's: 0 members count as 1, 5 as 5 and
    // 20 as 8.
    const int shown = std::clamp(static_cast<int>(items.size()), 1, kRowsShown);
    // Header, frame above and below, rows and two spare pixels. With a header of 24, a frame of 1
    // and 5 rows of 20, that is 24 + 2 + 100 + 2 = 128.
    const int height =
        lista->header()->sizeHint().height() + 2 * lista->frameWidth() + shown * rowHeight + 2;
    lista->setFixedHeight(height);

    const bool has = !m_statement.members.empty();
    lista->setVisible(has);
    sinSocios->setVisible(!has);
    // A failed read comes first, so that it is not mistaken for a peña without members.
    sinSocios->setText(!why.isEmpty() ? why
                       : m_pena       ? QStringLiteral("Esta peña no tiene socios.")
                                      : QStringLiteral("No hay ninguna peña."));
    pendientes->setText(qs(pending));
    pendientes->setVisible(!pending.empty());
    // Adding needs only a peña whose members could be read, even if it has none; the commands
    // below need at least one member to work on.
    anadir->setEnabled(m_pena.has_value() && why.isEmpty());
    // The casts give the list a single element type, which the mix of QPushButton and QToolButton
    // would not.
    for (QWidget* w :
         {static_cast<QWidget*>(editar), static_cast<QWidget*>(baja), static_cast<QWidget*>(pago),
          static_cast<QWidget*>(verEstado), static_cast<QWidget*>(estadoPdf)}) {
        w->setEnabled(has);
    }
}

void MembersPanel::reshow()
{
    if (!m_pena) {
        return;
    }
    // The peña as the file holds it now.
    const std::optional<storage::PenaRecord> pena = m_session.penas().read(m_position);
    // If the record can no longer be read, the null pointer empties the section, and later calls
    // to reshow return at once.
    showPena(pena ? &*pena : nullptr, m_position);
}

bool MembersPanel::kept(const members::Outcome& outcome, const char* what)
{
    // `ok` alone is not enough: an outcome that names a file set aside also returns false, so the
    // callers neither close their dialog nor reshow.
    if (outcome.ok && outcome.setAsideAs.empty()) {
        return true;
    }
    if (!outcome.setAsideAs.empty()) {
        m_session.membersSetAside(outcome, false);
        tellNotices();
    } else {
        // `what` is the participle and its object: "añadido el socio" gives "No se ha añadido el
        // socio: " and then the error.
        m_dialogs.message(window(),
                          refusal(std::string("No se ha ") + what + ": " + outcome.error + "."));
    }
    return false;
}

std::optional<members::Member> MembersPanel::selectedMember()
{
    QTreeWidgetItem* item = lista->currentItem();
    // The current item may be unselected, and then it does not count: editing or removing must act
    // on a row the user can see marked.
    const int row = item != nullptr && item->isSelected() ? lista->indexOfTopLevelItem(item) : -1;
    if (row < 0 || row >= static_cast<int>(m_statement.members.size())) {
        m_dialogs.message(window(),
                          {"Seleccione un socio de la lista.", kTitle, session::Icon::Information});
        return std::nullopt;
    }
    // Returned by value, so the member stays valid when a refresh replaces m_statement while a
    // dialog or a question is open.
    return m_statement.members[static_cast<std::size_t>(row)].member;
}

void MembersPanel::addMember()
{
    if (!m_pena) {
        return;
    }
    members::Member fresh;
    fresh.shares = 1;
    // The first members joined with the peña; one added later joins today.
    fresh.joined = m_members.members.empty() ? m_pena->Dia1 : m_session.today();
    fresh.name.clear();
    // One member dialog at a time. The QPointer becomes null when a closed dialog deletes itself,
    // so this delete finds either a live dialog or nothing.
    delete m_memberDialog;
    m_memberDialog = new MemberDialog(fresh, false, window());
    m_memberDialog->participaciones->setText(QStringLiteral("1"));
    m_memberDialog->setAttribute(Qt::WA_DeleteOnClose);
    MemberDialog* d = m_memberDialog;
    // Kept in the peña the dialog was opened for, whatever a refresh shows meanwhile.
    connect(d, &MemberDialog::submitted, this, [this, d, position = m_position] {
        // Starts from a blank member, not from `fresh`, whose values only filled the dialog. A
        // refusal here or by the store returns before accept(), so this handler leaves the dialog
        // open with what was typed.
        const auto member = typedMember(m_dialogs, d, {});
        if (!member ||
            !kept(m_session.memberBook().addMember(position, *member), "añadido el socio")) {
            return;
        }
        d->accept();
        reshow();
    });
    // open() returns at once; the result arrives later through `submitted`, which is why the
    // handler captures what it needs by value.
    d->open();
}

void MembersPanel::editMember()
{
    const std::optional<members::Member> chosen = selectedMember();
    if (!chosen) {
        return;
    }
    delete m_memberDialog;
    m_memberDialog = new MemberDialog(*chosen, true, window());
    m_memberDialog->setAttribute(Qt::WA_DeleteOnClose);
    MemberDialog* d = m_memberDialog;
    // `base` is a copy of the chosen member: it carries the id to updateMember, so the right
    // member is changed even if the rows have moved meanwhile.
    connect(d, &MemberDialog::submitted, this, [this, d, base = *chosen, position = m_position] {
        const auto member = typedMember(m_dialogs, d, base);
        if (!member ||
            !kept(m_session.memberBook().updateMember(position, *member), "guardado el socio")) {
            return;
        }
        d->accept();
        reshow();
    });
    d->open();
}

void MembersPanel::removeMember()
{
    const std::optional<members::Member> chosen = selectedMember();
    if (!chosen) {
        return;
    }
    // A leaving date already set is not overwritten from here; changing it goes through the edit
    // dialog.
    if (chosen->left) {
        m_dialogs.message(window(), {chosen->name + " ya es baja desde el " +
                                         members::dateText(*chosen->left) +
                                         ". Para cambiar la fecha, use «Editar socio».",
                                     kTitle, session::Icon::Information});
        return;
    }
    // Read once, so the date in the question is the date stored, even if midnight passes before
    // the answer.
    const domain::DayCount today = m_session.today();
    const session::Message ask{"¿Dar de baja a " + chosen->name + " desde hoy, " +
                                   members::dateText(today) +
                                   "? Sus cuentas de los sorteos anteriores se conservan.",
                               kTitle, session::Icon::Question};
    if (!m_dialogs.question(window(), ask)) {
        return;
    }
    if (kept(m_session.memberBook().removeMember(m_position, chosen->id, today),
             "dado de baja el socio")) {
        reshow();
    }
}

void MembersPanel::enterPayment()
{
    if (m_statement.members.empty()) {
        return;
    }
    // The dialog's choices, in the order of the rows. Both handlers keep their own copy, so an
    // index in the dialog still means the same member after the list is refreshed.
    std::vector<members::Member> choices;
    for (const members::MemberStatement& s : m_statement.members) {
        choices.push_back(s.member);
    }
    QTreeWidgetItem* item = lista->currentItem();
    // Only a starting choice, so unlike selectedMember it asks for no selection: without a current
    // row, the first member is proposed.
    const int row = item != nullptr ? lista->indexOfTopLevelItem(item) : 0;
    delete m_paymentDialog;
    m_paymentDialog = new PaymentDialog(choices, static_cast<std::size_t>(std::max(row, 0)),
                                        m_session.today(), window());
    m_paymentDialog->setAttribute(Qt::WA_DeleteOnClose);
    PaymentDialog* d = m_paymentDialog;
    connect(d, &PaymentDialog::submitted, this, [this, d, choices, position = m_position] {
        const auto day = typedDate(m_dialogs, d, d->fecha->text(), "del pago");
        if (!day) {
            return;
        }
        const members::AmountCheck amount = members::parsePaymentAmount(utf8(d->importe->text()));
        if (!amount.error.empty()) {
            m_dialogs.message(d, refusal(firstUpper(amount.error) + "."));
            return;
        }
        const int index = d->socio->currentIndex();
        // A combo box with nothing chosen gives -1, which must not be used as an index.
        if (index < 0 || index >= static_cast<int>(choices.size())) {
            return;
        }
        members::Payment payment;
        // The payment is tied to the member's id, not to the name or the row, so renaming the
        // member does not detach it.
        payment.memberId = choices[static_cast<std::size_t>(index)].id;
        payment.date = *day;
        payment.cents = amount.cents;
        payment.concepto = utf8(d->concepto->text().trimmed());
        if (!kept(m_session.memberBook().addPayment(position, payment), "anotado el pago")) {
            return;
        }
        d->accept();
        reshow();
    });
    connect(d, &PaymentDialog::removeRequested, this, [this, d, choices, position = m_position] {
        const std::optional<members::Payment> p = d->selectedPayment();
        if (!p) {
            return;
        }
        // A payment whose member is not among the choices can still be removed; the question then
        // leaves out the " de " and the name.
        const auto owner =
            std::find_if(choices.begin(), choices.end(),
                         [&](const members::Member& m) { return m.id == p->memberId; });
        const std::string who = owner != choices.end() ? " de " + owner->name : std::string();
        const session::Message ask{"¿Quitar el pago" + who + " del " + members::dateText(p->date) +
                                       " de " + money::eurosSpain(p->cents) + "?",
                                   kTitle, session::Icon::Question};
        // The order matters: the store is called only after a yes, and a failed removal leaves the
        // dialog's payments as they were.
        if (!m_dialogs.question(d, ask) ||
            !kept(m_session.memberBook().removePayment(position, p->id), "quitado el pago")) {
            return;
        }
        reshow();
        // The dialog belongs to the peña it was opened for, whichever is shown now.
        members::PenaMembers now;
        (void)m_session.loadMembers(position, now);
        // The dialog stays open after a removal, so its payments are refreshed by hand; reshow
        // renews only the panel.
        d->setPayments(now.payments);
    });
    d->setPayments(m_members.payments);
    d->open();
}

void MembersPanel::importMembers()
{
    // The panel does not reload itself here: that is left to whoever receives the signal, and
    // nothing is emitted when the import returns false.
    if (CsvCommands(m_session, m_dialogs).importMembers(window())) {
        Q_EMIT membersImported();
    }
}

QString MembersPanel::statementName() const
{
    // Both values go in through one arg() call, so a name containing "%2" is not taken for a
    // placeholder. Slashes in the date become hyphens because the name also serves as a file name.
    return QStringLiteral("Estado de cuentas de socios de %1 %2")
        .arg(m_pena ? qs(m_pena->Nombre).trimmed() : QString(),
             qs(domain::shortDateText(m_session.today())).replace(u'/', u'-'));
}

std::optional<QString> MembersPanel::statementHtml()
{
    if (!m_pena) {
        return std::nullopt;
    }
    // What the list shows, read again: the statement never lags behind the file.
    reshow();
    const reports::ReportOutcome built = reports::buildMembersReport(
        m_session.folders().program,
        reports::membersReportValues(m_pena->Nombre, m_pena->Dia1, m_statement, m_session.today()));
    if (built.error) {
        m_dialogs.message(window(), *built.error);
        return std::nullopt;
    }
    return qs(built.html);
}

void MembersPanel::showStatement()
{
    if (const std::optional<QString> html = statementHtml()) {
        showReportHtml(window(), m_dialogs, *html, statementName());
    }
}

void MembersPanel::saveStatementPdf()
{
    if (!m_pena) {
        return;
    }
    // The path is asked for first, so cancelling costs no reading of the peña and no report.
    QString path = chooseFileToSave(m_dialogs, m_session.lastFolders(), window(),
                                    filecommand::kMembersReportPdf,
                                    QStringLiteral("Guardar el estado de cuentas en PDF"),
                                    QStringLiteral("Documentos PDF (*.pdf)"),
                                    safeFileName(statementName()) + QStringLiteral(".pdf"));
    if (path.isEmpty()) {
        return;
    }
    // Added only when missing, in either case of letters: "cuentas" becomes "cuentas.pdf" and
    // "cuentas.PDF" stays as typed.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".pdf");
    }
    if (const std::optional<QString> html = statementHtml()) {
        (void)saveReportHtmlPdf(window(), m_dialogs, *html, path);
    }
}

} // namespace kalibet::ui
