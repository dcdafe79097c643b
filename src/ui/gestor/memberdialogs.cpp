/*
 * Builds the forms for a member and for a payment, and hands what was typed on as plain text:
 * nothing here parses, checks or stores it. Each accept button is wired to submitted() alone, so
 * the code that receives the signal reads the public fields and closes the dialog. The payment
 * form also keeps a list that follows the member chosen. setPayments() replaces its data,
 * showPayments() filters it into rows, and selectedPayment() turns the selected row back into a
 * payment. That list stays empty until setPayments() is first called.
 */
#include "gestor/memberdialogs.h"

#include "money/eurotext.h"
#include "widgets/qtext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalibet::ui {

namespace {

QLineEdit* field(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QLatin1StringView(name));
    return edit;
}

/// "Aceptar" and "Cancelar" under the fields; "Aceptar" only asks (the caller closes the dialog
/// once it kept what was typed).
QDialogButtonBox* buttons(QDialog* dialog, QPushButton*& aceptar, QPushButton*& cancelar)
{
    auto* box = new QDialogButtonBox(dialog);
    aceptar = box->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("aceptar"));
    // Enter in a line edit presses the default button, so it submits the form just as a click
    // does.
    aceptar->setDefault(true);
    cancelar = box->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cancelar"));
    // The box's own rejected() signal is not connected, so this connection is what makes the
    // button close the dialog.
    QObject::connect(cancelar, &QPushButton::clicked, dialog, &QDialog::reject);
    return box;
}

} // namespace

MemberDialog::MemberDialog(const members::Member& member, bool editing, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("memberDialog"));
    setWindowTitle(editing ? QStringLiteral("Editar socio") : QStringLiteral("Añadir socio"));
    auto* form = new QFormLayout;
    nombre = field("nombreSocio", qs(member.name), this);
    // The field takes 20 characters more than a name may have (60 for a limit of 40), so a name
    // slightly too long reaches the receiver of submitted() whole instead of being cut while
    // typing.
    nombre->setMaxLength(static_cast<int>(members::kMaxNameLength) + 20);
    participaciones = field("participacionesSocio", QString::number(member.shares), this);
    desde = field("desdeSocio", qs(members::dateText(member.joined)), this);
    desde->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    nota = field("notaSocio", qs(member.note), this);
    form->addRow(QStringLiteral("Nombre:"), nombre);
    form->addRow(QStringLiteral("Participaciones:"), participaciones);
    form->addRow(QStringLiteral("Socio desde:"), desde);
    if (editing) {
        // An empty text stands for a member who has not left. When adding, the field is not
        // created and `hasta` stays null, so test it before reading.
        hasta = field("hastaSocio", member.left ? qs(members::dateText(*member.left)) : QString(),
                      this);
        hasta->setPlaceholderText(QStringLiteral("vacío mientras es socio"));
        form->addRow(QStringLiteral("Baja desde:"), hasta);
    }
    form->addRow(QStringLiteral("Nota:"), nota);
    // Room for a whole name and surname (a member's name takes up to 40 characters).
    const int wide = nombre->fontMetrics().horizontalAdvance(
        QStringLiteral("María de los Ángeles Fernández Gómez"));
    nombre->setMinimumWidth(wide);
    nota->setMinimumWidth(wide);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    // buttons() also sets `aceptar` and `cancelar`, which are null until then, so it has to run
    // before the connect below.
    v->addWidget(buttons(this, aceptar, cancelar));
    connect(aceptar, &QPushButton::clicked, this, &MemberDialog::submitted);
    nombre->setFocus();
}

PaymentDialog::PaymentDialog(const std::vector<members::Member>& choices, std::size_t chosen,
                             domain::DayCount today, QWidget* parent)
    : QDialog(parent)
    , m_choices(choices)
{
    setObjectName(QStringLiteral("paymentDialog"));
    setWindowTitle(QStringLiteral("Anotar pago"));
    auto* form = new QFormLayout;
    fecha = field("fechaPago", qs(members::dateText(today)), this);
    fecha->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    socio = new QComboBox(this);
    socio->setObjectName(QStringLiteral("socioPago"));
    // The entries keep the order of `m_choices`, because showPayments() uses the combo's index to
    // find the member's id. Two members with the same name therefore stay distinct.
    for (const members::Member& m : choices) {
        socio->addItem(m.left ? qs(m.name) + QStringLiteral(" (de baja)") : qs(m.name));
    }
    // Set before the combo's signal is connected: showPayments() would run here while `pagos` is
    // still null.
    socio->setCurrentIndex(static_cast<int>(chosen));
    importe = field("importePago", {}, this);
    importe->setPlaceholderText(QStringLiteral("12,50"));
    concepto = field("conceptoPago", {}, this);
    form->addRow(QStringLiteral("Fecha:"), fecha);
    form->addRow(QStringLiteral("Socio:"), socio);
    form->addRow(QStringLiteral("Importe (€):"), importe);
    form->addRow(QStringLiteral("Concepto:"), concepto);
    pagos = new QTreeWidget(this);
    pagos->setObjectName(QStringLiteral("pagosSocio"));
    pagos->setHeaderLabels(
        {QStringLiteral("Fecha"), QStringLiteral("Importe"), QStringLiteral("Concepto")});
    pagos->setRootIsDecorated(false);
    pagos->setUniformRowHeights(true);
    pagos->header()->setStretchLastSection(true);
    // Date and amount take the width they need and the concept gets the rest. With no horizontal
    // scroll bar, a long concept ends in an ellipsis.
    pagos->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    pagos->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    pagos->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pagos->setTextElideMode(Qt::ElideRight);
    // Room for a date, an amount and a short concept side by side.
    pagos->setMinimumWidth(pagos->fontMetrics().horizontalAdvance(
        QStringLiteral("00/00/0000    1.000,00 €    Cuota de enero")));
    pagos->setMinimumHeight(pagos->fontMetrics().height() * 7);
    quitar = new QPushButton(QStringLiteral("Quitar pago"), this);
    quitar->setObjectName(QStringLiteral("quitarPago"));
    quitar->setToolTip(QStringLiteral("Quita el pago elegido en la lista, anotado por error"));
    quitar->setEnabled(false);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(new QLabel(QStringLiteral("Pagos anotados de este socio:"), this));
    v->addWidget(pagos);
    v->addWidget(quitar, 0, Qt::AlignLeft);
    v->addWidget(buttons(this, aceptar, cancelar));
    connect(aceptar, &QPushButton::clicked, this, &PaymentDialog::submitted);
    connect(socio, &QComboBox::currentIndexChanged, this, &PaymentDialog::showPayments);
    connect(pagos, &QTreeWidget::itemSelectionChanged, this,
            [this] { quitar->setEnabled(selectedPayment().has_value()); });
    // The button only asks. The row stays until the owner calls setPayments() with the new list.
    connect(quitar, &QPushButton::clicked, this, [this] {
        if (selectedPayment()) {
            Q_EMIT removeRequested();
        }
    });
    importe->setFocus();
}

void PaymentDialog::setPayments(std::vector<members::Payment> payments)
{
    m_payments = std::move(payments);
    showPayments();
}

// Rebuilds the rows for the member chosen, after new data or a change in the combo. Row n of
// `pagos` must always be `m_shown[n]`, so both are cleared and filled together. With payments of
// members 1, 2, 1 and member 1 chosen, rows 0 and 1 hold the first and third payments. Sorting the
// widget by itself would break this match.
void PaymentDialog::showPayments()
{
    pagos->clear();
    m_shown.clear();
    const int index = socio->currentIndex();
    // The index is -1 when the combo has no current entry, for instance with no members; the list
    // then stays empty.
    if (index < 0 || index >= static_cast<int>(m_choices.size())) {
        return;
    }
    const std::int64_t memberId = m_choices[static_cast<std::size_t>(index)].id;
    for (const members::Payment& p : m_payments) {
        if (p.memberId != memberId) {
            continue;
        }
        auto* item = new QTreeWidgetItem(
            {qs(members::dateText(p.date)), qs(money::eurosSpain(p.cents)), qs(p.concepto)});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        pagos->addTopLevelItem(item);
        m_shown.push_back(p);
    }
    // The new rows start unselected, so there is nothing to take back yet.
    quitar->setEnabled(false);
}

// Returns a copy, which stays valid after setPayments() rebuilds the list.
std::optional<members::Payment> PaymentDialog::selectedPayment() const
{
    const QList<QTreeWidgetItem*> selected = pagos->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    const int row = pagos->indexOfTopLevelItem(selected.front());
    if (row < 0 || row >= static_cast<int>(m_shown.size())) {
        return std::nullopt;
    }
    return m_shown[static_cast<std::size_t>(row)];
}

} // namespace kalibet::ui
