#include "creation/editor.h"

#include "creation/chooser.h"
#include "creation/editormessages.h"
#include "creation/namerule.h"
#include "creation/penawriter.h"
#include "domain/rules.h"
#include "session/session.h"

#include <algorithm>

namespace kalibet::creation {

namespace {

constexpr int kCells = 49;

/// The numbers of a stored bet: entries 1..size that are valid numbers.
std::vector<std::int16_t> betNumbers(const storage::PenaRecord& pena, int bet, int size)
{
    std::vector<std::int16_t> numbers;
    if (bet < 1 || bet > static_cast<int>(storage::PenaRecord::kMaxBets)) {
        return numbers;
    }
    const auto& entries = pena.Apuestas[static_cast<std::size_t>(bet - 1)];
    for (int p = 0; p < size && p < static_cast<int>(entries.size()); ++p) {
        const std::int16_t n = entries[static_cast<std::size_t>(p)];
        if (n >= domain::kLowestNumber && n <= domain::kHighestNumber) {
            numbers.push_back(n);
        }
    }
    return numbers;
}

void writeBet(storage::PenaRecord& pena, std::size_t bet, std::span<const std::int16_t> numbers)
{
    storage::PenaRecord::Bet& entries = pena.Apuestas[bet];
    entries.fill(0);
    std::copy_n(numbers.begin(), std::min(numbers.size(), entries.size()), entries.begin());
}

} // namespace

std::string betLine(std::span<const std::int16_t> numbers)
{
    std::vector<std::int16_t> sorted(numbers.begin(), numbers.end());
    std::sort(sorted.begin(), sorted.end());
    std::string line;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (i > 0) {
            line += '-';
        }
        if (sorted[i] < 10) {
            line += ' ';
        }
        line += std::to_string(sorted[i]);
    }
    return line;
}

std::expected<std::vector<std::array<std::int16_t, 6>>, std::string>
expandOverChosen(const storage::ReductionTable& table, std::span<const std::int16_t> chosen)
{
    const int n = table.header.numberCount;
    const std::string name =
        "La tabla reducida número " + std::to_string(table.header.tableOrdinal + 1);
    if (n < storage::kMinTableNumbers || n > storage::kMaxTableNumbers) {
        return std::unexpected(name + " es para " + std::to_string(n) +
                               " números y una peña admite de 6 a 20.");
    }
    if (table.header.betCount < 1 || table.header.betCount > storage::kMaxTableBets ||
        table.bets.size() != static_cast<std::size_t>(table.header.betCount)) {
        return std::unexpected(name + " tiene " + std::to_string(table.bets.size()) +
                               " apuestas y una peña admite de 1 a 205.");
    }
    if (chosen.size() != static_cast<std::size_t>(n)) {
        return std::unexpected(name + " necesita " + std::to_string(n) + " números elegidos.");
    }
    std::vector<std::array<std::int16_t, 6>> bets;
    bets.reserve(table.bets.size());
    for (std::size_t b = 0; b < table.bets.size(); ++b) {
        std::array<std::int16_t, 6> bet{};
        for (std::size_t j = 0; j < 6; ++j) {
            const int p = table.bets[b][j];
            if (p < 1 || p > n) {
                return std::unexpected(name + ": la apuesta " + std::to_string(b + 1) +
                                       " usa la posición " + std::to_string(p) + ", fuera de 1 a " +
                                       std::to_string(n) + ".");
            }
            bet[j] = chosen[static_cast<std::size_t>(p - 1)];
        }
        std::array<std::int16_t, 6> sorted = bet;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
            return std::unexpected(name + ": la apuesta " + std::to_string(b + 1) +
                                   " repite un número.");
        }
        bets.push_back(bet);
    }
    return bets;
}

Editor::Editor(session::Session& session, RandomNumbers& random)
    : m_session(session)
    , m_random(random)
{}

std::optional<session::Message> Editor::open()
{
    m_editing = m_session.editingPena == 1;
    return m_editing ? openEdit() : openCreate();
}

std::optional<session::Message> Editor::openCreate()
{
    m_marks.fill(false);
    m_bets.clear();
    setBetsEntered(0);
    m_kind = m_session.newPenaType;
    m_prefilled = m_session.editorPrefilled == 1;
    m_aleatorio = !(m_prefilled && m_kind != kSimpleType);
    m_nameOnly = false;
    if (m_kind == kReducedType) {
        auto table =
            storage::readReductionTable(m_session.tablesPath(), m_session.selectedTableOrdinal);
        if (!table) {
            return unusableTableMessage(table.error().message);
        }
        // A table whose bets would repeat a number is refused before any number is asked for.
        std::vector<std::int16_t> probe(static_cast<std::size_t>(table->header.numberCount));
        for (std::size_t i = 0; i < probe.size(); ++i) {
            probe[i] = static_cast<std::int16_t>(i + 1);
        }
        if (auto bets = expandOverChosen(*table, probe); !bets) {
            return unusableTableMessage(bets.error());
        }
        m_table = std::move(*table);
        m_numbersPerBet = m_table.header.numberCount;
    } else {
        m_numbersPerBet = creation::numbersPerBet(m_kind);
        if (m_numbersPerBet == 0) {
            return session::Message{"No se conoce el tipo de peña pedido.", "Error",
                                    session::Icon::Warning};
        }
    }
    if (m_prefilled) {
        (void)prefill(std::span(m_session.ranking.rankedNumbers)
                          .first(static_cast<std::size_t>(m_numbersPerBet)));
    }
    return std::nullopt;
}

std::optional<session::Message> Editor::openEdit()
{
    m_recordNumber = m_session.selectedPena;
    const auto pena = m_session.penas().read(m_recordNumber);
    if (!pena) {
        return session::Message{"No se puede leer la peña elegida.", "Error",
                                session::Icon::Warning};
    }
    m_stored = *pena;
    m_draft = *pena;
    m_kind = editTypeOf(pena->NumApuestas);
    m_numbersPerBet = creation::numbersPerBet(m_kind);
    m_prefilled = m_session.editorPrefilled == 1;
    m_aleatorio = !(m_prefilled && m_kind != kSimpleType);
    m_name = std::string(domain::trimSpaces(pena->Nombre));
    m_day = playDayOption(pena->Diasajugar);
    m_shown = 1;
    m_changed = false;
    m_newBet = false;
    setBetsEntered(0);
    markBet(m_stored, 1);
    return std::nullopt;
}

int Editor::maxBets() const
{
    return m_kind == kSimpleType ? domain::kMaxBetsPerPena : 1;
}

bool Editor::isMarked(int cell) const
{
    return cell >= 0 && cell < kCells && m_marks[static_cast<std::size_t>(cell)];
}

int Editor::markedCount() const
{
    return static_cast<int>(std::count(m_marks.begin(), m_marks.end(), true));
}

std::string Editor::label4Text() const
{
    return "INTRODUZCA EL NOMBRE Y " + std::to_string(m_numbersPerBet) + " NÚMEROS:";
}

std::vector<std::string> Editor::betLines() const
{
    std::vector<std::string> lines;
    if (m_editing) {
        const std::vector<std::int16_t> numbers = betNumbers(m_draft, m_shown, m_numbersPerBet);
        if (!numbers.empty()) {
            lines.push_back(betLine(numbers));
        }
        return lines;
    }
    lines.reserve(m_bets.size());
    for (const auto& bet : m_bets) {
        lines.push_back(betLine(bet));
    }
    return lines;
}

int Editor::betsEntered() const
{
    return m_editing ? m_shown - 1 : static_cast<int>(m_bets.size());
}

std::string Editor::betsEnteredText() const
{
    const int entered = betsEntered();
    const int code = m_editing ? m_stored.NumApuestas : m_kind + 500;
    const bool multiple =
        m_editing ? m_stored.isMultiple() : m_kind != kSimpleType && m_kind != kReducedType;
    if (multiple && entered == 1) {
        return domain::betCountText(code);
    }
    return std::to_string(entered);
}

bool Editor::grabarEnabled() const
{
    // A save takes the stored bets only, never a bet half marked on the grid.
    return !m_editing && !m_bets.empty() && markedCount() == 0;
}

bool Editor::borrarEnabled() const
{
    return !m_editing && !m_bets.empty();
}

int Editor::betCount() const
{
    if (!m_editing) {
        return 0;
    }
    if (m_kind != kSimpleType) {
        return 1;
    }
    return std::clamp<int>(m_draft.NumApuestas, 1, domain::kMaxBetsPerPena);
}

void Editor::setBetsEntered(int value)
{
    m_session.betsEntered = value;
}

void Editor::toggle(int cell)
{
    auto& mark = m_marks[static_cast<std::size_t>(cell)];
    if (mark) {
        mark = false;
    } else if (markedCount() < m_numbersPerBet) {
        mark = true;
    }
}

std::vector<std::int16_t> Editor::markedNumbers() const
{
    std::vector<std::int16_t> numbers;
    for (int i = 0; i < kCells; ++i) {
        if (m_marks[static_cast<std::size_t>(i)]) {
            numbers.push_back(static_cast<std::int16_t>(i + 1));
        }
    }
    return numbers;
}

void Editor::markBet(const storage::PenaRecord& pena, int bet)
{
    m_marks.fill(false);
    for (const std::int16_t n : betNumbers(pena, bet, m_numbersPerBet)) {
        m_marks[static_cast<std::size_t>(n - 1)] = true;
    }
}

Outcome Editor::clickCell(int cell)
{
    if (cell < 0 || cell >= kCells) {
        return {};
    }
    return m_editing ? clickEdit(cell) : clickCreate(cell);
}

Outcome Editor::clickCreate(int cell)
{
    Outcome out;
    if (m_nameOnly) {
        out.messages.push_back(nameOnlyMessage());
        return out;
    }
    if (static_cast<int>(m_bets.size()) >= maxBets()) {
        if (m_kind == kReducedType) {
            out.messages.push_back(reducedFullMessage(m_numbersPerBet));
        } else if (m_kind != kSimpleType) {
            out.messages.push_back(multipleFullMessage());
        } else {
            out.messages.push_back(maxBetsMessage(maxBets()));
        }
        return out;
    }
    toggle(cell);
    if (markedCount() == m_numbersPerBet) {
        storeBet();
        out.stored = true;
    }
    return out;
}

void Editor::storeBet()
{
    m_bets.push_back(markedNumbers());
    m_marks.fill(false);
    setBetsEntered(static_cast<int>(m_bets.size()));
}

Outcome Editor::clickEdit(int cell)
{
    const int before = markedCount();
    toggle(cell);
    if (markedCount() == before) {
        return {}; // a click on an unmarked cell of a complete bet does nothing
    }
    m_changed = true;
    if (markedCount() == m_numbersPerBet && (m_changed || m_newBet)) {
        return commitShownBet();
    }
    return {};
}

Outcome Editor::commitShownBet()
{
    Outcome out;
    storage::PenaRecord pena = m_draft;
    writeBet(pena, static_cast<std::size_t>(m_shown - 1), markedNumbers());
    // Bets chosen by hand are no longer the reduced system's.
    pena.RedNumeros = 0;
    if (writeEdited(pena, out)) {
        m_draft = pena;
        m_newBet = false;
    }
    return out;
}

bool Editor::writeEdited(const storage::PenaRecord& pena, Outcome& outcome)
{
    const storage::IoResult r = replacePena(m_session.penas(), pena, m_recordNumber);
    if (!r) {
        outcome.messages.push_back(saveFailedMessage(r));
        return false;
    }
    m_stored = pena;
    m_session.penasChanged = 1;
    outcome.written = true;
    return true;
}

Outcome Editor::prefill(std::span<const std::int16_t> numbers)
{
    Outcome out;
    for (const std::int16_t n : numbers) {
        if (n < domain::kLowestNumber || n > domain::kHighestNumber) {
            continue;
        }
        Outcome click = clickCell(n - 1);
        out.stored = out.stored || click.stored;
        out.written = out.written || click.written;
        if (!click.messages.empty()) {
            // One refusal is enough: the next numbers would meet it again.
            out.messages = std::move(click.messages);
            break;
        }
    }
    return out;
}

Outcome Editor::randomBet()
{
    if (!m_aleatorio) {
        return {};
    }
    Outcome out;
    if (betsEntered() >= maxBets()) {
        out.messages.push_back(maxBetsMessage(maxBets()));
        return out;
    }
    if (m_kind != kSimpleType) {
        m_aleatorio = false; // one random set only
    }
    const std::vector<std::int16_t> bet = creation::randomBet(m_random, m_numbersPerBet);
    std::copy(bet.begin(), bet.end(), m_session.ranking.rankedNumbers.begin());
    m_marks.fill(false);
    return prefill(bet);
}

Outcome Editor::borrar()
{
    if (m_editing || m_bets.empty()) {
        return {};
    }
    m_bets.pop_back();
    setBetsEntered(static_cast<int>(m_bets.size()));
    if (m_bets.empty()) {
        m_aleatorio = true;
        // With no bet left there is nothing to name: numbers may be entered again.
        m_nameOnly = false;
    }
    return {};
}

std::expected<storage::PenaRecord, session::Message> Editor::buildNewPena() const
{
    storage::PenaRecord pena;
    pena.Nombre = m_name;
    pena.Diasajugar =
        kPlayDays[static_cast<std::size_t>(m_day < 0 ? kDefaultPlayDay : m_day)].value;
    if (m_kind == kReducedType) {
        const std::vector<std::int16_t>& chosen = m_bets.front();
        auto bets = expandOverChosen(m_table, chosen);
        if (!bets) {
            return std::unexpected(unusableTableMessage(bets.error()));
        }
        pena.RedNumeros = static_cast<std::int16_t>(chosen.size());
        pena.RedGarantia = static_cast<std::int16_t>(m_table.header.guaranteedHits);
        std::copy(chosen.begin(), chosen.end(), pena.RedElegidos.begin());
        for (std::size_t b = 0; b < bets->size(); ++b) {
            writeBet(pena, b, (*bets)[b]);
        }
        pena.NumApuestas = static_cast<std::int16_t>(bets->size());
    } else if (m_kind != kSimpleType) {
        writeBet(pena, 0, m_bets.front());
        pena.NumApuestas = static_cast<std::int16_t>(m_kind + 500);
    } else {
        for (std::size_t b = 0; b < m_bets.size(); ++b) {
            writeBet(pena, b, m_bets[b]);
        }
        pena.NumApuestas = static_cast<std::int16_t>(m_bets.size());
    }
    pena.Dia1 = m_session.today();
    pena.Dia2 = 0;
    return pena;
}

Outcome Editor::grabar()
{
    Outcome out;
    if (!grabarEnabled()) {
        return out;
    }
    m_nameOnly = false;
    m_aleatorio = false;
    const domain::DayCount today = m_session.today();
    if (const auto first = m_session.penas().read(1); first && first->Dia1 > today) {
        out.messages.push_back(olderThanFirstPenaMessage());
        return out;
    }
    const storage::DrawArchive& archive = m_session.archive();
    if (archive.nextDrawRecord() > 1 && archive.newestDate() > today) {
        out.messages.push_back(drawAfterTodayMessage());
        return out;
    }
    if (m_name.empty()) {
        m_nameOnly = true;
        out.messages.push_back(emptyNameMessage());
        return out;
    }
    if (const std::string bad = firstUnstorableCharacter(m_name); !bad.empty()) {
        out.messages.push_back(nameCharacterMessage(bad));
        return out;
    }
    auto pena = buildNewPena();
    if (!pena) {
        out.messages.push_back(pena.error());
        return out;
    }
    int recordNumber = 0;
    if (const storage::IoResult r = appendPena(m_session.penas(), *pena, recordNumber); !r) {
        out.messages.push_back(saveFailedMessage(r));
        return out;
    }
    out.written = true;
    m_session.nextPenaRecord = recordNumber + 1;
    m_session.penasChanged = 1;
    if (m_prefilled) {
        out.close = true;
        return out;
    }
    // Ready for the next peña of the same kind; the play day stays.
    m_name.clear();
    if (auto failure = openCreate()) {
        out.messages.push_back(*failure);
        out.close = true;
    }
    return out;
}

Outcome Editor::nameChanged(std::string_view typed)
{
    Outcome out;
    NameEdit edit = editName(m_name, typed);
    if (edit.message) {
        out.messages.push_back(*edit.message);
    }
    if (!edit.accepted) {
        return out;
    }
    if (m_editing) {
        storage::PenaRecord pena = m_stored;
        pena.Nombre = edit.text;
        if (!writeEdited(pena, out)) {
            return out;
        }
        m_draft.Nombre = edit.text;
    }
    m_name = std::move(edit.text);
    return out;
}

Outcome Editor::selectDay(int option)
{
    Outcome out;
    if (option < 0 || option >= static_cast<int>(kPlayDays.size())) {
        return out;
    }
    if (m_editing) {
        storage::PenaRecord pena = m_stored;
        pena.Diasajugar = kPlayDays[static_cast<std::size_t>(option)].value;
        if (!writeEdited(pena, out)) {
            return out;
        }
        m_draft.Diasajugar = pena.Diasajugar;
    }
    m_day = option;
    return out;
}

Outcome Editor::showBet(int bet)
{
    Outcome out;
    if (!m_editing || bet == m_shown || bet < 1 || bet > betCount()) {
        return out;
    }
    const int marked = markedCount();
    if (marked != m_numbersPerBet) {
        out.messages.push_back(incompleteBetMessage(marked, m_numbersPerBet));
        return out;
    }
    m_changed = false;
    m_newBet = false;
    m_draft = m_stored;
    m_shown = std::min(bet, betCount());
    setBetsEntered(m_shown - 1);
    m_session.penasChanged = 1;
    markBet(m_draft, m_shown);
    return out;
}

Outcome Editor::addBet()
{
    Outcome out;
    if (!addEnabled()) {
        return out;
    }
    if (m_kind != kSimpleType) {
        out.messages.push_back(multipleAddMessage());
        return out;
    }
    if (m_shown >= domain::kMaxBetsPerPena) {
        out.messages.push_back(maxBetsMessage(domain::kMaxBetsPerPena));
        return out;
    }
    const int marked = markedCount();
    if (marked != m_numbersPerBet) {
        out.messages.push_back(completeBetMessage(marked));
        return out;
    }
    // The new bet lives in the draft until its numbers are all marked; only then is it written.
    m_draft.NumApuestas = static_cast<std::int16_t>(betCount() + 1);
    m_draft.Apuestas[static_cast<std::size_t>(m_draft.NumApuestas - 1)].fill(0);
    m_shown = m_draft.NumApuestas;
    setBetsEntered(m_shown - 1);
    m_newBet = true;
    m_changed = false;
    m_marks.fill(false);
    return out;
}

Outcome Editor::removeBet()
{
    Outcome out;
    if (!m_editing) {
        return out;
    }
    if (betCount() <= 1 || m_kind != kSimpleType) {
        out.messages.push_back(lastBetMessage());
        return out;
    }
    storage::PenaRecord pena = m_draft;
    pena.RedNumeros = 0;
    const int count = betCount();
    for (int b = m_shown; b < count; ++b) {
        pena.Apuestas[static_cast<std::size_t>(b - 1)] = pena.Apuestas[static_cast<std::size_t>(b)];
    }
    pena.Apuestas[static_cast<std::size_t>(count - 1)].fill(0);
    pena.NumApuestas = static_cast<std::int16_t>(count - 1);
    if (!writeEdited(pena, out)) {
        return out;
    }
    m_draft = pena;
    m_newBet = false;
    m_changed = false;
    m_shown = m_shown == 1 ? 1 : m_shown - 1;
    setBetsEntered(m_shown - 1);
    markBet(m_draft, m_shown);
    return out;
}

Outcome Editor::requestClose()
{
    Outcome out;
    if (m_editing && markedCount() != m_numbersPerBet) {
        out.messages.push_back(rectifyBetMessage(markedCount(), m_numbersPerBet));
        return out;
    }
    setBetsEntered(0);
    out.close = true;
    return out;
}

} // namespace kalibet::creation
