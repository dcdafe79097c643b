#pragma once

#include "creation/randombet.h"
#include "session/messages.h"
#include "storage/penarecord.h"
#include "storage/reductiontables.h"

#include <array>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::session {
class Session;
}

namespace kalibet::creation {

/// What one action of the editor asks the window to do besides showing the new state.
struct Outcome
{
    /// Message boxes to show, in order.
    std::vector<session::Message> messages;
    /// Creation: a bet was completed and added to the bet list.
    bool stored = false;
    /// The peña file was written (a new peña, or a change of the edited one).
    bool written = false;
    /// The window must close.
    bool close = false;
};

/// The text of a bet in the bet list: the numbers ascending, each below 10 preceded by a space,
/// joined by "-" (" 5-12-23-34-41-49").
std::string betLine(std::span<const std::int16_t> numbers);

/// The bets of a reduced table over the chosen numbers (position p gives chosen[p - 1]), in the
/// table's order. Refused with a sentence for the user when the peña could not hold the result:
/// more than 205 bets or 20 numbers, a count of chosen numbers other than the table's, a position
/// outside the table, or a bet that would repeat a number.
std::expected<std::vector<std::array<std::int16_t, 6>>, std::string>
expandOverChosen(const storage::ReductionTable& table, std::span<const std::int16_t> chosen);

/// The peña editor: what the creation window decides, in creation mode (a new peña of the kind
/// the session names) and in editing mode (the peña the session selected, written at each change).
/// The window shows its state after every action and the messages each action returns.
class Editor
{
public:
    Editor(session::Session& session, RandomNumbers& random);

    /// Opens in the mode the session says: editingPena 1 edits record selectedPena, otherwise a
    /// new peña of newPenaType (selectedTableOrdinal for a reduced system), prefilled from
    /// rankedNumbers when editorPrefilled is 1. A message when the window cannot work (a table
    /// that cannot make a peña, a peña that cannot be read): the window shows it and closes.
    std::optional<session::Message> open();

    /// A click on cell `cell` (0..48, number cell + 1).
    Outcome clickCell(int cell);
    /// "Aleatorio".
    Outcome randomBet();
    /// "Borrar" (creation): removes the last stored bet.
    Outcome borrar();
    /// "Grabar" (creation): the checks, then the peña appended to the file.
    Outcome grabar();
    /// The name box changed to `typed` (upper case, stored characters only, 20 at most). In
    /// editing mode the new name is written at once. The box shows name() afterwards.
    Outcome nameChanged(std::string_view typed);
    /// Play-day option 0..7 (Option1..Option8) chosen; written at once in editing mode.
    Outcome selectDay(int option);
    /// Editing: the bet selector moved to bet `bet` (1-based).
    Outcome showBet(int bet);
    /// Editing: "Añadir apuesta".
    Outcome addBet();
    /// Editing: "Eliminar apuesta".
    Outcome removeBet();
    /// "X" or closing the window: `close` tells whether it may close.
    Outcome requestClose();

    // State the window shows.
    bool editing() const { return m_editing; }
    int kind() const { return m_kind; }
    int numbersPerBet() const { return m_numbersPerBet; }
    int maxBets() const;
    bool isMarked(int cell) const;
    int markedCount() const;
    std::string label4Text() const;
    std::vector<std::string> betLines() const;
    int betsEntered() const;
    /// The bets entered as the count beside "-Apuestas:" says them: "3"; a multiple, once its
    /// bet is entered, by its one name, "1 múltiple de 8 números (28 apuestas)".
    std::string betsEnteredText() const;
    bool grabarEnabled() const;
    bool borrarEnabled() const;
    bool aleatorioEnabled() const { return m_aleatorio; }
    const std::string& name() const { return m_name; }
    /// Option index of the play day (0..7); -1 when a stored value matches none.
    int dayOption() const { return m_day; }
    /// Editing: the shown bet (1-based) and the selector's maximum.
    int shownBet() const { return m_shown; }
    int betCount() const;
    bool addEnabled() const { return m_editing && m_shown == betCount(); }
    /// Editing: the record as the file holds it.
    const storage::PenaRecord& storedPena() const { return m_stored; }

private:
    std::optional<session::Message> openCreate();
    std::optional<session::Message> openEdit();
    Outcome clickCreate(int cell);
    Outcome clickEdit(int cell);
    void toggle(int cell);
    void storeBet();
    Outcome prefill(std::span<const std::int16_t> numbers);
    std::vector<std::int16_t> markedNumbers() const;
    void markBet(const storage::PenaRecord& pena, int bet);
    std::expected<storage::PenaRecord, session::Message> buildNewPena() const;
    Outcome commitShownBet();
    /// Writes `pena` over the edited record; on success it becomes the stored record.
    bool writeEdited(const storage::PenaRecord& pena, Outcome& outcome);
    void setBetsEntered(int value);

    session::Session& m_session;
    RandomNumbers& m_random;
    bool m_editing = false;
    int m_kind = 0;
    int m_numbersPerBet = 6;
    std::array<bool, 49> m_marks{};
    std::string m_name;
    int m_day = 2;
    bool m_aleatorio = true;

    // Creation.
    std::vector<std::vector<std::int16_t>> m_bets;
    bool m_nameOnly = false;
    bool m_prefilled = false;
    storage::ReductionTable m_table;

    // Editing.
    int m_recordNumber = 0;
    storage::PenaRecord m_stored;
    storage::PenaRecord m_draft;
    int m_shown = 1;
    bool m_changed = false;
    bool m_newBet = false;
};

} // namespace kalibet::creation
