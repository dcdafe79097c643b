#pragma once

#include "members/members.h"

#include <QDialog>

#include <optional>
#include <vector>

class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace kalibet::ui {

/// "Añadir socio" and "Editar socio": the member's name, shares, the day he joined, the day he
/// left (editing a removed member) and a note. "Aceptar" asks the panel to check and keep what
/// was typed (submitted); the dialog closes only once it was kept, so a refusal leaves the text
/// there to be put right.
class MemberDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MemberDialog)

public:
    /// `member` fills the fields; `editing` names the dialog and shows the day he left.
    MemberDialog(const members::Member& member, bool editing, QWidget* parent = nullptr);

    QLineEdit* nombre = nullptr;
    QLineEdit* participaciones = nullptr;
    QLineEdit* desde = nullptr;
    QLineEdit* hasta = nullptr; ///< only when editing
    QLineEdit* nota = nullptr;
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;

Q_SIGNALS:
    void submitted();
};

/// "Anotar pago": the day, the member, the amount in euros and a concept; under them the
/// payments already noted for the member chosen, where one entered by mistake is taken back.
class PaymentDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PaymentDialog)

public:
    /// The members to choose from, `chosen` (an index into them) picked first; `payments` are
    /// the peña's (each member's shown while he is chosen).
    PaymentDialog(const std::vector<members::Member>& choices, std::size_t chosen,
                  domain::DayCount today, QWidget* parent = nullptr);

    /// The peña's payments as they are kept now.
    void setPayments(std::vector<members::Payment> payments);
    /// The payment selected in the list (nothing when none is).
    std::optional<members::Payment> selectedPayment() const;

    QLineEdit* fecha = nullptr;
    QComboBox* socio = nullptr;
    QLineEdit* importe = nullptr;
    QLineEdit* concepto = nullptr;
    QTreeWidget* pagos = nullptr;  ///< Fecha, Importe, Concepto of the member chosen
    QPushButton* quitar = nullptr; ///< "Quitar pago"
    QPushButton* aceptar = nullptr;
    QPushButton* cancelar = nullptr;

Q_SIGNALS:
    void submitted();
    /// "Quitar pago" with a payment selected.
    void removeRequested();

private:
    void showPayments();

    std::vector<members::Member> m_choices;
    std::vector<members::Payment> m_payments;
    std::vector<members::Payment> m_shown; ///< the rows of `pagos`
};

} // namespace kalibet::ui
