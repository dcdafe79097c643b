#pragma once

#include "gestor/memberdialogs.h"
#include "members/memberbook.h"
#include "members/statement.h"
#include "storage/penarecord.h"

#include <QGroupBox>
#include <QPointer>

#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace kalibet::session {
class Session;
}

namespace kalibet::ui {

class CsvCommands;
class Dialogs;

/// "Socios", in the manager's detail: the members of the peña shown with their shares, what
/// they paid and their balance; the commands to add, edit and remove a member and to enter a
/// payment; the peña's "Estado de cuentas de socios" (preview or PDF); and the members of every
/// peña out and in as CSV. A peña without members says so and offers "Añadir socio".
class MembersPanel final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MembersPanel)

public:
    MembersPanel(session::Session& session, Dialogs& dialogs, QWidget* parent = nullptr);

    /// Shows the members of this peña, record `position` of the peña file (nothing: the list is
    /// empty), their accounts worked out over the archive, the amounts and the peña's history
    /// as they are now.
    void showPena(const storage::PenaRecord* pena, int position);

    /// The accounts shown.
    const members::PenaStatement& statement() const { return m_statement; }
    const members::PenaMembers& shownMembers() const { return m_members; }

    /// The dialog open now (nothing when none is).
    MemberDialog* memberDialog() const { return m_memberDialog; }
    PaymentDialog* paymentDialog() const { return m_paymentDialog; }

    /// "Estado de cuentas de socios" of the peña shown in a print preview.
    void showStatement();
    /// The same to a PDF the user names.
    void saveStatementPdf();

    QTreeWidget* lista = nullptr; ///< Socio, Part., Pagado, Balance
    QLabel* sinSocios = nullptr;  ///< "Esta peña no tiene socios."
    QLabel* pendientes = nullptr; ///< the prizes waiting for their amounts, apart
    QPushButton* anadir = nullptr;
    QPushButton* editar = nullptr;
    QPushButton* baja = nullptr;
    QPushButton* pago = nullptr;
    QToolButton* verEstado = nullptr; ///< "Estado de cuentas de socios"
    QPushButton* estadoPdf = nullptr; ///< "Guardar en PDF..."
    QPushButton* exportar = nullptr;  ///< "Exportar socios (CSV)..."
    QPushButton* importar = nullptr;  ///< "Importar socios (CSV)..."

Q_SIGNALS:
    /// Members came in through "Importar socios (CSV)...", perhaps of other peñas: the manager
    /// shows its peña again.
    void membersImported();

private:
    void addMember();
    void editMember();
    void removeMember();
    void enterPayment();
    void importMembers();
    /// Shows again the peña shown, read anew (after a change).
    void reshow();
    /// The member of the row the user selected; nothing (after the message) when none is.
    std::optional<members::Member> selectedMember();
    /// Tells a refusal or a failure of the store; true when it went through.
    bool kept(const members::Outcome& outcome, const char* what);
    /// The statement as HTML, or nothing after the message why not.
    std::optional<QString> statementHtml();
    QString statementName() const;
    void tellNotices();

    session::Session& m_session;
    Dialogs& m_dialogs;
    std::optional<storage::PenaRecord> m_pena;
    int m_position = 0;
    members::PenaMembers m_members;
    members::PenaStatement m_statement;
    QPointer<MemberDialog> m_memberDialog;
    QPointer<PaymentDialog> m_paymentDialog;
};

} // namespace kalibet::ui
