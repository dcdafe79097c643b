#pragma once

#include "domain/calendar.h"
#include "storage/penarecord.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;

// What only the program knows and cannot fetch again: the bets each peña played over time and the
// price of a bet over time. Kept in kalihistoria.db (SQLite) beside the peña file.
namespace kalibet::money {

/// A moment: a day count (0 = 30 December 1899) with the time of day as its fraction.
using Moment = double;

/// A draw is held in the evening: a change made on its day before this time of day plays in it.
inline constexpr double kDrawTimeOfDay = 21.5 / 24.0;

/// The moment the draw of `date` is held.
inline Moment drawMoment(domain::DayCount date)
{
    return static_cast<double>(date) + kDrawTimeOfDay;
}

/// What a peña plays from a moment on: its bet count or multiple code, its play days and the
/// numbers of its bets.
struct PlayVersion
{
    Moment since = 0; ///< in force from this moment (0: since always)
    std::int16_t numApuestas = 0;
    std::string diasajugar; ///< trimmed of spaces
    /// The bets' numbers back to back: 6 per bet of a simple or reduced peña, the n numbers of
    /// bet 1 for a multiple.
    std::vector<std::int16_t> numbers;

    friend bool operator==(const PlayVersion&, const PlayVersion&) = default;
    /// Same bets, count and days, whenever.
    bool samePlay(const PlayVersion& o) const
    {
        return numApuestas == o.numApuestas && diasajugar == o.diasajugar && numbers == o.numbers;
    }
};

/// What a peña record plays now.
PlayVersion playOf(const storage::PenaRecord& pena, Moment since = 0);

/// The record as the walk reads it for one version: the peña with that version's bets, count and
/// play days (its name and dates as they are).
storage::PenaRecord withPlay(storage::PenaRecord pena, const PlayVersion& version);

/// The versions of one peña, oldest first.
struct PenaTimeline
{
    std::vector<PlayVersion> versions;
    /// The peña existed before its history was kept: its first version is its bets of that
    /// moment, taken for every draw before it. Nothing when the history saw it created.
    std::optional<Moment> adoptedAt;
};

/// A price change: from `since` on, a bet costs `cents`.
struct PriceChange
{
    Moment since = 0;
    std::int64_t cents = 0;
    friend bool operator==(const PriceChange&, const PriceChange&) = default;
};

/// The price of a bet over time. Before the first change (and with none) the price is `first`.
struct PriceTimeline
{
    std::int64_t first = 0;
    std::vector<PriceChange> changes; ///< oldest first

    /// The price in force at a moment.
    std::int64_t at(Moment m) const;
};

/// The day count of the first draw held at or after a moment: two moments with the same one saw
/// no draw between them.
domain::DayCount drawPeriod(Moment m);

/// The outcome of a history operation.
struct HistoryResult
{
    bool ok = true;
    std::string error; ///< SQLite's or the system's words when not ok
    /// A damaged database was kept aside under this name and a new one started.
    std::string setAsideAs;
    explicit operator bool() const { return ok; }
};

/// kalihistoria.db: the peñas by an identity of their own (not their record number, which moves
/// when another peña is deleted, nor their name, which may repeat or change), each with the
/// versions of what it played, and the price changes. Every change is one transaction. The file
/// carries its schema version (PRAGMA user_version); an older one is migrated on opening, a newer
/// one (written by a later program) is refused and left untouched.
///
/// Schema 2 adds the members of each peña and their payments (members/memberbook.h), tied to the
/// same identity: they follow the peña through renames and the deletion of others, and go with it
/// when it is deleted.
class MoneyHistory
{
public:
    static constexpr const char* kFileName = "kalihistoria.db";
    static constexpr int kSchemaVersion = 2;

    explicit MoneyHistory(std::filesystem::path folder);
    ~MoneyHistory();
    MoneyHistory(const MoneyHistory&) = delete;
    MoneyHistory& operator=(const MoneyHistory&) = delete;

    std::filesystem::path filePath() const { return m_folder / kFileName; }

    /// Opens (creating or migrating) the database. A file that is not a database of ours is set
    /// aside as kalihistoria.bad (kalihistoria.bad.2, ... never over an earlier one) and a new
    /// one is started; the result says so.
    HistoryResult open();
    bool isOpen() const { return m_db != nullptr; }
    void close();

    /// Brings the history in step with the peña file's records (file order) at moment `now`:
    /// each record keeps its identity (by position when the count did not change, otherwise by
    /// its creation date and bets), a record whose bets, count or play days differ from its last
    /// version gets a new version from `now` (or replaces that version when no draw was held
    /// since it was made: one change per editing session, not one per keystroke), a record the
    /// history never saw is adopted (or counted as created now when its creation date is today)
    /// and a peña no longer in the file is forgotten. One transaction. `timelines` receives one
    /// entry per record, in file order.
    HistoryResult sync(std::span<const storage::PenaRecord> records, Moment now,
                       std::vector<PenaTimeline>* timelines = nullptr);

    /// The peña at record `position` (1-based) was deleted: its history goes, the later peñas'
    /// positions move down by one.
    HistoryResult removePena(int position);

    /// A new price per bet from `now` on; `previousCents` is the price until then (the first
    /// price, when no change was kept yet). Changes within one draw period keep the last.
    HistoryResult recordPrice(std::int64_t cents, std::int64_t previousCents, Moment now);

    /// The identity of the peña at record `position` (1-based) as the last sync or removePena left
    /// it; nothing when the history holds no peña there (or is closed).
    std::optional<std::int64_t> penaId(int position) const;

    /// The open database, for the tables kept beside the history in the same file (members and
    /// payments); null when closed.
    ::sqlite3* connection() const { return m_db; }

    /// The file was found to hold what no program of ours writes (a row of the tables kept
    /// beside the history that breaks their rules): it is closed, kept aside as kalihistoria.bad
    /// (.bad.2, ...) and a new one is started, as open() does with a damaged file.
    HistoryResult setAsideDamaged();

    /// The price changes kept; `currentCents` (the settings' value) is the price when none is.
    PriceTimeline priceTimeline(std::int64_t currentCents) const;

private:
    HistoryResult exec(const char* sql) const;
    HistoryResult migrate();
    HistoryResult fail(const char* what) const;

    std::filesystem::path m_folder;
    ::sqlite3* m_db = nullptr;
};

} // namespace kalibet::money
