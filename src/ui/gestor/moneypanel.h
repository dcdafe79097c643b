#pragma once

#include "money/moneywalk.h"
#include "storage/penarecord.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;

namespace kalibet::session {
class Session;
}

namespace kalibet::ui {

class BalanceChart;
class Dialogs;

/// The labels of a money block, shared by the manager's detail and the summary beside the tabs:
/// the euros won (gross and net of the state's tax), spent and the balance, then the lines that
/// are there only when they say something (draws without amounts, prizes waiting for their
/// amounts, the note of a peña older than its history) and the reintegro's sentence.
struct MoneyLabels
{
    QLabel* ganado = nullptr;     ///< beside "- Premios cobrados:"
    QLabel* netos = nullptr;      ///< beside "- Premios netos:"
    QLabel* gastado = nullptr;    ///< beside "- Gastado:"
    QLabel* balance = nullptr;    ///< beside "- Balance:"
    QLabel* sinImporte = nullptr; ///< "3 sorteos sin importe", empty when none
    QLabel* pendientes = nullptr; ///< "sin contar 2 premios pendientes de importe: ...", or empty
    QLabel* nota = nullptr;       ///< "importes calculados con las apuestas actuales hasta el ..."
    QLabel* reintegro = nullptr;  ///< the reintegro is not in the figures
};

/// The money of the peña shown in the manager's detail: what it has won, spent and its balance
/// in euros, the draws it played without prize amounts, and the export of the summary of every
/// peña. It fills the balance chart `chart` and owns the export button `exportarResumen`, which
/// the manager lays out where it wants them. It also
/// keeps the money of the peña shown in Kalibet.db for the peña report.
class MoneyPanel final : public QWidget, public MoneyLabels
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoneyPanel)

public:
    MoneyPanel(session::Session& session, Dialogs& dialogs, QWidget* parent = nullptr);

    /// Shows the money of this peña, record `position` of the peña file (nothing: the list is
    /// empty), over the archive, the amounts held now and the peña's history.
    void showPena(const storage::PenaRecord* pena, int position);

    /// The money shown (nothing while no peña is).
    const std::optional<money::PenaMoney>& shown() const { return m_money; }

    BalanceChart* chart = nullptr;
    QPushButton* exportarResumen = nullptr; ///< "Exportar resumen (CSV)..."

protected:
    void changeEvent(QEvent* e) override;

private:
    session::Session& m_session;
    Dialogs& m_dialogs;
    std::optional<money::PenaMoney> m_money;
};

/// The money of all peñas, beside the tabs under their summary.
class MoneySummary final : public QWidget, public MoneyLabels
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MoneySummary)

public:
    MoneySummary(session::Session& session, Dialogs& dialogs, QWidget* parent = nullptr);

    /// Works the money of every peña out again (after the peña list refresh) when the draws, the
    /// amounts, the peñas, their history or the price changed since the last time. The first
    /// call after a damaged amounts file or history was set aside tells the user.
    void refresh();
    /// How many times the money was worked out (for the tests).
    int walks() const { return m_walks; }

    const money::MoneyTotals& totals() const { return m_totals; }

protected:
    void changeEvent(QEvent* e) override;

private:
    session::Session& m_session;
    Dialogs& m_dialogs;
    money::MoneyTotals m_totals;
    /// What the totals were worked out from (a hash), to skip the walk when nothing changed.
    std::optional<std::uint64_t> m_inputs;
    int m_walks = 0;
};

} // namespace kalibet::ui
