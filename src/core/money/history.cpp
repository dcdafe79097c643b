#include "money/history.h"

#include "domain/rules.h"
#include "domain/text1252.h"
#include "money/setaside.h"
#include "money/sqlstatement.h"
#include "platform/files.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sqlite3.h>
#include <system_error>

namespace kalibet::money {

namespace {

/// Moves the damaged history `file` of `folder` aside, under the first free name so that nothing
/// set aside before is replaced, and drops its journal: the name it now has, or the error of a
/// refused move.
HistoryResult moveAside(const std::filesystem::path& folder, const std::filesystem::path& file)
{
    HistoryResult result;
    const std::filesystem::path aside = freeSetAsideName(folder, "kalihistoria.bad");
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        result.ok = false;
        result.error = ec.message();
        return result;
    }
    std::filesystem::remove(folder / "kalihistoria.db-journal", ec);
    result.setAsideAs = aside.filename().string();
    return result;
}

std::vector<std::uint8_t> encodeNumbers(const std::vector<std::int16_t>& numbers)
{
    std::vector<std::uint8_t> out;
    out.reserve(numbers.size() * 2);
    for (const std::int16_t n : numbers) {
        const auto u = static_cast<std::uint16_t>(n);
        out.push_back(static_cast<std::uint8_t>(u & 0xFF));
        out.push_back(static_cast<std::uint8_t>(u >> 8));
    }
    return out;
}

std::vector<std::int16_t> decodeNumbers(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::int16_t> out;
    out.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        out.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    }
    return out;
}

/// A peña as the history holds it.
struct Identity
{
    std::int64_t id = 0;
    std::int64_t position = 0;
    double dia1 = 0;
    std::optional<Moment> adoptedAt;
    std::vector<PlayVersion> versions;
};

/// Which identity each record keeps (-1: none). Records and identities keep their order, so a
/// longest common subsequence of equal creation dates and bets finds the peñas that stayed.
std::vector<int> align(const std::vector<Identity>& ids, std::span<const storage::PenaRecord> recs,
                       const std::vector<PlayVersion>& plays)
{
    std::vector<int> match(recs.size(), -1);
    if (ids.size() == recs.size()) {
        for (std::size_t i = 0; i < recs.size(); ++i) {
            match[i] = static_cast<int>(i);
        }
        return match;
    }
    const std::size_t n = recs.size();
    const std::size_t m = ids.size();
    const auto same = [&](std::size_t r, std::size_t k) {
        return ids[k].dia1 == recs[r].Dia1 && !ids[k].versions.empty() &&
               ids[k].versions.back().samePlay(plays[r]);
    };
    std::vector<std::vector<std::uint16_t>> lcs(n + 1, std::vector<std::uint16_t>(m + 1, 0));
    for (std::size_t r = n; r-- > 0;) {
        for (std::size_t k = m; k-- > 0;) {
            lcs[r][k] = same(r, k) ? static_cast<std::uint16_t>(lcs[r + 1][k + 1] + 1)
                                   : std::max(lcs[r + 1][k], lcs[r][k + 1]);
        }
    }
    std::size_t r = 0;
    std::size_t k = 0;
    while (r < n && k < m) {
        if (same(r, k)) {
            match[r++] = static_cast<int>(k++);
        } else if (lcs[r + 1][k] >= lcs[r][k + 1]) {
            ++r;
        } else {
            ++k;
        }
    }
    return match;
}

/// Stores `version` of the peña `penaId` with `sql`, an INSERT of the five columns of
/// pena_version in their order.
bool storeVersion(sqlite3* db, const char* sql, std::int64_t penaId, const PlayVersion& version)
{
    Statement v(db, sql);
    v.bind(1, penaId)
        .bind(2, version.since)
        .bind(3, static_cast<std::int64_t>(version.numApuestas))
        .bind(4, version.diasajugar)
        .bindBlob(5, encodeNumbers(version.numbers));
    return v.run();
}

} // namespace

PlayVersion playOf(const storage::PenaRecord& pena, Moment since)
{
    PlayVersion v;
    v.since = since;
    v.numApuestas = pena.NumApuestas;
    v.diasajugar = domain::trimSpaces(pena.Diasajugar);
    if (pena.NumApuestas > 500) {
        const int n = domain::multipleNumberCount(pena.NumApuestas);
        v.numbers.assign(pena.Apuestas[0].begin(), pena.Apuestas[0].begin() + std::clamp(n, 0, 20));
        return v;
    }
    const int bets = std::clamp<int>(pena.NumApuestas, 0, domain::kMaxBetsPerPena);
    v.numbers.reserve(static_cast<std::size_t>(bets) * 6);
    for (int b = 0; b < bets; ++b) {
        const auto& bet = pena.Apuestas[static_cast<std::size_t>(b)];
        v.numbers.insert(v.numbers.end(), bet.begin(), bet.begin() + 6);
    }
    return v;
}

storage::PenaRecord withPlay(storage::PenaRecord pena, const PlayVersion& version)
{
    pena.NumApuestas = version.numApuestas;
    pena.Diasajugar = version.diasajugar;
    for (auto& bet : pena.Apuestas) {
        bet.fill(0);
    }
    const std::size_t per = version.numApuestas > 500 ? 20 : 6;
    for (std::size_t i = 0; i < version.numbers.size(); ++i) {
        const std::size_t b = version.numApuestas > 500 ? 0 : i / per;
        const std::size_t e = version.numApuestas > 500 ? i : i % per;
        if (b < pena.Apuestas.size() && e < pena.Apuestas[b].size()) {
            pena.Apuestas[b][e] = version.numbers[i];
        }
    }
    return pena;
}

std::int64_t PriceTimeline::at(Moment m) const
{
    // The last change made at or before m.
    const auto it = std::upper_bound(changes.begin(), changes.end(), m,
                                     [](Moment x, const PriceChange& c) { return x < c.since; });
    return it == changes.begin() ? first : std::prev(it)->cents;
}

domain::DayCount drawPeriod(Moment m)
{
    return static_cast<domain::DayCount>(std::ceil(m - kDrawTimeOfDay));
}

MoneyHistory::MoneyHistory(std::filesystem::path folder)
    : m_folder(std::move(folder))
{}

MoneyHistory::~MoneyHistory()
{
    close();
}

void MoneyHistory::close()
{
    if (m_db != nullptr) {
        // Statements still open finish the close when they are finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

HistoryResult MoneyHistory::fail(const char* what) const
{
    HistoryResult r;
    r.ok = false;
    r.error = std::string(what) + (m_db != nullptr ? std::string(": ") + sqlite3_errmsg(m_db) : "");
    return r;
}

HistoryResult MoneyHistory::exec(const char* sql) const
{
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        HistoryResult r;
        r.ok = false;
        r.error = message != nullptr ? message : "SQLite";
        sqlite3_free(message);
        return r;
    }
    return {};
}

HistoryResult MoneyHistory::migrate()
{
    Statement version(m_db, "PRAGMA user_version");
    if (version.step() != SQLITE_ROW) {
        return fail("versión del historial");
    }
    const std::int64_t current = version.integer(0);
    if (current > kSchemaVersion) {
        HistoryResult r;
        r.ok = false;
        r.error = "el historial lo escribió una versión más moderna del programa";
        return r;
    }
    if (current == kSchemaVersion) {
        return {};
    }
    // Each step takes the file one version up, in one transaction with the version number.
    if (HistoryResult r = exec("BEGIN IMMEDIATE"); !r) {
        return r;
    }
    HistoryResult r;
    if (current < 1) {
        r = exec("CREATE TABLE pena (id INTEGER PRIMARY KEY AUTOINCREMENT,"
                 " position INTEGER NOT NULL, name TEXT NOT NULL, dia1 REAL NOT NULL,"
                 " adopted_at REAL);"
                 "CREATE TABLE pena_version (pena_id INTEGER NOT NULL"
                 " REFERENCES pena(id) ON DELETE CASCADE, since REAL NOT NULL,"
                 " num_apuestas INTEGER NOT NULL, diasajugar TEXT NOT NULL, bets BLOB NOT NULL,"
                 " PRIMARY KEY (pena_id, since));"
                 "CREATE TABLE price_change (since REAL PRIMARY KEY, cents INTEGER NOT NULL);"
                 "PRAGMA user_version = 1;");
    }
    if (r && current < 2) {
        // The members of a peña and what each paid. The rules are kept by the database too, so
        // a row that breaks them can only come from outside the program.
        r = exec(
            "CREATE TABLE member (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " pena_id INTEGER NOT NULL REFERENCES pena(id) ON DELETE CASCADE,"
            " name TEXT NOT NULL CHECK (typeof(name) = 'text' AND length(name) BETWEEN 1 AND 40),"
            " shares INTEGER NOT NULL CHECK (typeof(shares) = 'integer' AND shares BETWEEN 1"
            " AND 9999),"
            " joined INTEGER NOT NULL CHECK (typeof(joined) = 'integer'),"
            " left_on INTEGER CHECK (left_on IS NULL OR (typeof(left_on) = 'integer' AND"
            " left_on >= joined)),"
            " note TEXT NOT NULL DEFAULT '' CHECK (typeof(note) = 'text'),"
            " UNIQUE (pena_id, name));"
            "CREATE TABLE payment (id INTEGER PRIMARY KEY AUTOINCREMENT,"
            " member_id INTEGER NOT NULL REFERENCES member(id) ON DELETE CASCADE,"
            " day INTEGER NOT NULL CHECK (typeof(day) = 'integer'),"
            " cents INTEGER NOT NULL CHECK (typeof(cents) = 'integer' AND cents <> 0),"
            " concept TEXT NOT NULL DEFAULT '' CHECK (typeof(concept) = 'text'));"
            "CREATE INDEX payment_member ON payment (member_id);"
            "PRAGMA user_version = 2;");
    }
    if (!r) {
        (void)exec("ROLLBACK");
        return r;
    }
    return exec("COMMIT");
}

HistoryResult MoneyHistory::open()
{
    close();
    HistoryResult result;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(platform::utf8Path(filePath()).c_str(), &m_db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            HistoryResult r = fail("abrir el historial");
            close();
            return r;
        }
        sqlite3_busy_timeout(m_db, 2000);
        (void)exec("PRAGMA foreign_keys = ON");
        bool sound = false;
        {
            // Finalized here: a statement left open would keep the file open past close() (the
            // connection lingers until its statements end), and Windows renames no open file.
            Statement check(m_db, "PRAGMA quick_check");
            sound = check.step() == SQLITE_ROW && check.text(0) == "ok";
        }
        if (sound) {
            // Reading the file rolled back what a killed transaction left in a hot journal and
            // deleted it. A journal still there was never made hot (the process died while
            // starting to write it, before the database was touched): nothing in it counts.
            std::error_code gone;
            std::filesystem::remove(m_folder / "kalihistoria.db-journal", gone);
            HistoryResult m = migrate();
            if (m || m.error.find("moderna") != std::string::npos) {
                if (!m) {
                    close();
                    return m;
                }
                return result;
            }
            if (attempt == 0 && sqlite3_errcode(m_db) != SQLITE_CORRUPT &&
                sqlite3_errcode(m_db) != SQLITE_NOTADB) {
                HistoryResult r = m; // a refusal of the system (read-only, full disk)
                close();
                return r;
            }
        }
        // Not a database of ours: kept aside, never overwritten, and a new one started.
        close();
        if (attempt == 1) {
            break;
        }
        const HistoryResult moved = moveAside(m_folder, filePath());
        if (!moved) {
            return moved;
        }
        result.setAsideAs = moved.setAsideAs;
    }
    result.ok = false;
    result.error = "no se pudo empezar un historial nuevo";
    return result;
}

HistoryResult MoneyHistory::sync(std::span<const storage::PenaRecord> records, Moment now,
                                 std::vector<PenaTimeline>* timelines)
{
    if (m_db == nullptr) {
        return fail("historial cerrado");
    }
    if (HistoryResult r = exec("BEGIN IMMEDIATE"); !r) {
        return r;
    }
    const auto rollback = [this](const char* what) {
        HistoryResult r = fail(what);
        (void)exec("ROLLBACK");
        return r;
    };
    std::vector<Identity> ids;
    std::map<std::int64_t, std::size_t> byId;
    {
        Statement s(m_db, "SELECT id, position, dia1, adopted_at FROM pena ORDER BY position, id");
        int rc = 0;
        while ((rc = s.step()) == SQLITE_ROW) {
            Identity i;
            i.id = s.integer(0);
            i.position = s.integer(1);
            i.dia1 = s.real(2);
            if (!s.isNull(3)) {
                i.adoptedAt = s.real(3);
            }
            byId[i.id] = ids.size();
            ids.push_back(std::move(i));
        }
        if (rc != SQLITE_DONE) {
            return rollback("leer el historial");
        }
        Statement v(m_db, "SELECT pena_id, since, num_apuestas, diasajugar, bets FROM pena_version"
                          " ORDER BY pena_id, since");
        while ((rc = v.step()) == SQLITE_ROW) {
            const auto it = byId.find(v.integer(0));
            if (it == byId.end()) {
                continue;
            }
            PlayVersion p;
            p.since = v.real(1);
            p.numApuestas = static_cast<std::int16_t>(v.integer(2));
            p.diasajugar = v.text(3);
            p.numbers = decodeNumbers(v.blob(4));
            ids[it->second].versions.push_back(std::move(p));
        }
        if (rc != SQLITE_DONE) {
            return rollback("leer el historial");
        }
    }
    std::vector<PlayVersion> plays;
    plays.reserve(records.size());
    for (const storage::PenaRecord& r : records) {
        plays.push_back(playOf(r, now));
    }
    const std::vector<int> match = align(ids, records, plays);
    std::vector<bool> kept(ids.size(), false);
    const double today = std::floor(now);
    for (std::size_t r = 0; r < records.size(); ++r) {
        const storage::PenaRecord& rec = records[r];
        const auto position = static_cast<std::int64_t>(r + 1);
        if (match[r] < 0) {
            // A peña the history never saw: made today, or there before the history was kept.
            Identity fresh;
            fresh.position = position;
            fresh.dia1 = rec.Dia1;
            if (rec.Dia1 < today) {
                fresh.adoptedAt = now;
            }
            Statement ins(m_db, "INSERT INTO pena (position, name, dia1, adopted_at)"
                                " VALUES (?1, ?2, ?3, ?4)");
            ins.bind(1, position).bind(2, rec.Nombre).bind(3, static_cast<double>(rec.Dia1));
            if (fresh.adoptedAt) {
                ins.bind(4, *fresh.adoptedAt);
            } else {
                ins.bindNull(4);
            }
            if (!ins.run()) {
                return rollback("guardar una peña en el historial");
            }
            fresh.id = sqlite3_last_insert_rowid(m_db);
            PlayVersion first = plays[r];
            first.since = fresh.adoptedAt ? 0 : now;
            if (!storeVersion(m_db,
                              "INSERT INTO pena_version (pena_id, since, num_apuestas, diasajugar,"
                              " bets) VALUES (?1, ?2, ?3, ?4, ?5)",
                              fresh.id, first)) {
                return rollback("guardar una peña en el historial");
            }
            fresh.versions.push_back(std::move(first));
            byId[fresh.id] = ids.size();
            kept.push_back(true);
            ids.push_back(std::move(fresh));
            continue;
        }
        Identity& id = ids[static_cast<std::size_t>(match[r])];
        kept[static_cast<std::size_t>(match[r])] = true;
        Statement upd(m_db, "UPDATE pena SET position = ?1, name = ?2, dia1 = ?3 WHERE id = ?4");
        upd.bind(1, position)
            .bind(2, rec.Nombre)
            .bind(3, static_cast<double>(rec.Dia1))
            .bind(4, id.id);
        if (!upd.run()) {
            return rollback("guardar una peña en el historial");
        }
        id.position = position;
        if (!id.versions.empty() && id.versions.back().samePlay(plays[r])) {
            continue;
        }
        PlayVersion next = plays[r];
        const bool sameSession = !id.versions.empty() && id.versions.back().since > 0 &&
                                 drawPeriod(id.versions.back().since) == drawPeriod(now);
        if (sameSession) {
            // No draw was held since the last version: it never played, this one takes its place.
            next.since = id.versions.back().since;
            id.versions.back() = next;
        } else {
            id.versions.push_back(next);
        }
        if (!storeVersion(m_db,
                          "INSERT OR REPLACE INTO pena_version (pena_id, since, num_apuestas,"
                          " diasajugar, bets) VALUES (?1, ?2, ?3, ?4, ?5)",
                          id.id, next)) {
            return rollback("guardar un cambio de la peña en el historial");
        }
    }
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (kept[k]) {
            continue;
        }
        Statement del(m_db, "DELETE FROM pena WHERE id = ?1");
        del.bind(1, ids[k].id);
        Statement delv(m_db, "DELETE FROM pena_version WHERE pena_id = ?1");
        delv.bind(1, ids[k].id);
        if (!delv.run() || !del.run()) {
            return rollback("olvidar una peña borrada");
        }
    }
    if (HistoryResult c = exec("COMMIT"); !c) {
        (void)exec("ROLLBACK");
        return c;
    }
    if (timelines != nullptr) {
        timelines->assign(records.size(), {});
        std::map<std::int64_t, const Identity*> byPosition;
        for (std::size_t k = 0; k < ids.size(); ++k) {
            if (kept[k]) {
                byPosition[ids[k].position] = &ids[k];
            }
        }
        for (std::size_t r = 0; r < records.size(); ++r) {
            const auto it = byPosition.find(static_cast<std::int64_t>(r + 1));
            if (it != byPosition.end()) {
                (*timelines)[r].versions = it->second->versions;
                (*timelines)[r].adoptedAt = it->second->adoptedAt;
            }
        }
    }
    return {};
}

HistoryResult MoneyHistory::removePena(int position)
{
    if (m_db == nullptr) {
        return fail("historial cerrado");
    }
    if (HistoryResult r = exec("BEGIN IMMEDIATE"); !r) {
        return r;
    }
    Statement delv(m_db, "DELETE FROM pena_version WHERE pena_id IN"
                         " (SELECT id FROM pena WHERE position = ?1)");
    delv.bind(1, static_cast<std::int64_t>(position));
    Statement del(m_db, "DELETE FROM pena WHERE position = ?1");
    del.bind(1, static_cast<std::int64_t>(position));
    Statement shift(m_db, "UPDATE pena SET position = position - 1 WHERE position > ?1");
    shift.bind(1, static_cast<std::int64_t>(position));
    if (!delv.run() || !del.run() || !shift.run()) {
        HistoryResult r = fail("borrar la peña del historial");
        (void)exec("ROLLBACK");
        return r;
    }
    return exec("COMMIT");
}

HistoryResult MoneyHistory::recordPrice(std::int64_t cents, std::int64_t previousCents, Moment now)
{
    if (m_db == nullptr) {
        return fail("historial cerrado");
    }
    const PriceTimeline before = priceTimeline(previousCents);
    if (before.at(now) == cents && (before.changes.empty() || before.changes.back().since <= now)) {
        return {};
    }
    if (HistoryResult r = exec("BEGIN IMMEDIATE"); !r) {
        return r;
    }
    bool ok = true;
    if (before.changes.empty()) {
        // The price until now is the first price: every earlier draw was charged at it.
        Statement first(m_db, "INSERT INTO price_change (since, cents) VALUES (0, ?1)");
        first.bind(1, previousCents);
        ok = first.run();
    }
    Moment since = now;
    if (!before.changes.empty() && before.changes.back().since > 0 &&
        drawPeriod(before.changes.back().since) == drawPeriod(now)) {
        since = before.changes.back().since; // no draw was charged at the value it replaces
    }
    Statement put(m_db, "INSERT OR REPLACE INTO price_change (since, cents) VALUES (?1, ?2)");
    put.bind(1, since).bind(2, cents);
    ok = ok && put.run();
    if (!ok) {
        HistoryResult r = fail("guardar el precio en el historial");
        (void)exec("ROLLBACK");
        return r;
    }
    return exec("COMMIT");
}

std::optional<std::int64_t> MoneyHistory::penaId(int position) const
{
    if (m_db == nullptr) {
        return std::nullopt;
    }
    Statement s(m_db, "SELECT id FROM pena WHERE position = ?1 ORDER BY id LIMIT 1");
    s.bind(1, static_cast<std::int64_t>(position));
    if (s.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return s.integer(0);
}

HistoryResult MoneyHistory::setAsideDamaged()
{
    close();
    const HistoryResult moved = moveAside(m_folder, filePath());
    if (!moved) {
        return moved;
    }
    HistoryResult result = open();
    if (result.setAsideAs.empty()) {
        result.setAsideAs = moved.setAsideAs;
    }
    return result;
}

PriceTimeline MoneyHistory::priceTimeline(std::int64_t currentCents) const
{
    PriceTimeline t;
    t.first = currentCents;
    if (m_db == nullptr) {
        return t;
    }
    Statement s(m_db, "SELECT since, cents FROM price_change ORDER BY since");
    while (s.step() == SQLITE_ROW) {
        t.changes.push_back({s.real(0), s.integer(1)});
    }
    if (!t.changes.empty() && t.changes.front().since <= 0) {
        t.first = t.changes.front().cents;
        t.changes.erase(t.changes.begin());
    }
    return t;
}

} // namespace kalibet::money
