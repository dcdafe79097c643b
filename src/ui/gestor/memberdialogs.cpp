#include "gestor/memberdialogs.h"

#include "widgets/qtext.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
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
    aceptar->setDefault(true);
    cancelar = box->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cancelar"));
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
    nombre->setMaxLength(static_cast<int>(members::kMaxNameLength) + 20);
    participaciones = field("participacionesSocio", QString::number(member.shares), this);
    desde = field("desdeSocio", qs(members::dateText(member.joined)), this);
    desde->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    nota = field("notaSocio", qs(member.note), this);
    form->addRow(QStringLiteral("Nombre:"), nombre);
    form->addRow(QStringLiteral("Participaciones:"), participaciones);
    form->addRow(QStringLiteral("Socio desde:"), desde);
    if (editing) {
        hasta = field("hastaSocio", member.left ? qs(members::dateText(*member.left)) : QString(),
                      this);
        hasta->setPlaceholderText(QStringLiteral("vacío mientras es socio"));
        form->addRow(QStringLiteral("Baja desde:"), hasta);
    }
    form->addRow(QStringLiteral("Nota:"), nota);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(buttons(this, aceptar, cancelar));
    connect(aceptar, &QPushButton::clicked, this, &MemberDialog::submitted);
    nombre->setFocus();
}

PaymentDialog::PaymentDialog(const std::vector<members::Member>& choices, std::size_t chosen,
                             domain::DayCount today, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("paymentDialog"));
    setWindowTitle(QStringLiteral("Anotar pago"));
    auto* form = new QFormLayout;
    fecha = field("fechaPago", qs(members::dateText(today)), this);
    fecha->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    socio = new QComboBox(this);
    socio->setObjectName(QStringLiteral("socioPago"));
    for (const members::Member& m : choices) {
        socio->addItem(m.left ? qs(m.name) + QStringLiteral(" (de baja)") : qs(m.name));
    }
    socio->setCurrentIndex(static_cast<int>(chosen));
    importe = field("importePago", {}, this);
    importe->setPlaceholderText(QStringLiteral("12,50"));
    concepto = field("conceptoPago", {}, this);
    form->addRow(QStringLiteral("Fecha:"), fecha);
    form->addRow(QStringLiteral("Socio:"), socio);
    form->addRow(QStringLiteral("Importe (€):"), importe);
    form->addRow(QStringLiteral("Concepto:"), concepto);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(buttons(this, aceptar, cancelar));
    connect(aceptar, &QPushButton::clicked, this, &PaymentDialog::submitted);
    importe->setFocus();
}

} // namespace kalibet::ui
