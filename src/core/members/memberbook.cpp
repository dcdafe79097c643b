/*
 * Reads and changes the members and payments of a peña in the SQLite database that MoneyHistory
 * holds open. Callers give a 1-based position, which penaId turns into the identity the rows are
 * stored under. Reading checks the rows again and has the whole file set aside at the first one
 * that breaks a rule; changes are written inside a Transaction that undoes itself on an early
 * return. The limits on both sides must agree: a value accepted on writing but rejected on reading
 * would put the user's whole file aside.
 */
#include "members/memberbook.h"

#include "money/amounts.h"
#include "money/sqlstatement.h"

#include <cstdlib>
#include <sqlite3.h>

namespace kalibet::members {

namespace {

using money::Statement;

/// Longest note or concepto kept, in bytes.
constexpr std::size_t kMaxNoteBytes = 1000;

// Takes the 64-bit value as stored, so the range is tested before the cast to the 32-bit DayCount,
// where a huge number could wrap into a valid day.
bool validDay(std::int64_t d)
{
    return d >= domain::kMinDayCount && d <= domain::kMaxDayCount;
}

Outcome refused(std::string why)
{
    Outcome o;
    o.ok = false;
    o.error = std::move(why);
    return o;
}

/// A transaction that rolls back unless committed.
class Transaction
{
public:
    explicit Transaction(sqlite3* db)
        : m_db(db)
    {
        // IMMEDIATE takes the write lock at the start, so no other connection can change the rows
        // between the checks made inside the transaction and the write. A null connection leaves
        // it unopened, and the methods then answer through fail().
        m_open = db != nullptr &&
                 sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Transaction()
    {
        // Reached on every early return of a method that opened a transaction. Statements declared
        // after the Transaction are destroyed before it, so they are gone when the rollback runs.
        if (m_open) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool open() const { return m_open; }
    bool commit()
    {
        // A failed COMMIT leaves m_open true, so the destructor still rolls back and releases the
        // lock.
        if (!m_open || sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
        m_open = false;
        return true;
    }

private:
    sqlite3* m_db;
    bool m_open = false;
};

} // namespace

session::Message membersMessage(const Outcome& outcome)
{
    // Tested before the error text, because a file set aside successfully comes back with ok true.
    if (!outcome.setAsideAs.empty()) {
        return {"El archivo de la historia de las peñas y sus socios (kalihistoria.db) tenía datos "
                "dañados y se ha apartado como " +
                    outcome.setAsideAs +
                    ". Se empieza uno nuevo: las peñas no tienen socios y sus importes se calculan "
                    "con sus apuestas actuales hasta hoy.",
                "Socios", session::Icon::Warning};
    }
    return {"No se pudieron guardar los socios (kalihistoria.db): " + outcome.error + ".", "Socios",
            session::Icon::Warning};
}

MemberBook::MemberBook(money::MoneyHistory& history)
    : m_history(history)
{}

Outcome MemberBook::fail(const char* what) const
{
    // sqlite3_errmsg describes the latest call on the connection, so this must run before anything
    // else uses it. In "return fail(...)" the text is built before the Transaction's destructor
    // issues its ROLLBACK.
    sqlite3* db = m_history.connection();
    return refused(std::string(what) + (db != nullptr ? std::string(": ") + sqlite3_errmsg(db)
                                                      : std::string(": historia cerrada")));
}

// Collects everything in a local PenaMembers and moves it to the output only after both queries
// ended cleanly. A caller must look at setAsideAs as well as ok: after a successful set-aside the
// outcome is ok, yet the output is empty and the history is a new one.
Outcome MemberBook::load(int position, PenaMembers& out)
{
    out = {};
    sqlite3* db = m_history.connection();
    if (db == nullptr) {
        return refused("la historia de las peñas no está abierta");
    }
    const std::optional<std::int64_t> pena = m_history.penaId(position);
    // A position the history does not know counts as a peña without members, not as an error.
    if (!pena) {
        return {};
    }
    bool damaged = false;
    PenaMembers read;
    int rc = 0;
    {
        // The statements end before the file may be set aside: Windows renames no file that an
        // unfinished statement keeps open.
        Statement m(db,
                    "SELECT id, name, shares, joined, left_on, note FROM member WHERE pena_id = ?1"
                    " ORDER BY joined, name, id");
        m.bind(1, *pena);
        while (!damaged && (rc = m.step()) == SQLITE_ROW) {
            Member one;
            // SQLite can hold a value of another type than its column declares, so the types are
            // checked before the values are read. Only left_on may be null, meaning that the
            // member has not left.
            if (!m.isInteger(0) || !m.isText(1) || !m.isInteger(2) || !m.isInteger(3) ||
                !(m.isNull(4) || m.isInteger(4)) || !m.isText(5)) {
                damaged = true;
                break;
            }
            one.id = m.integer(0);
            one.name = m.text(1);
            one.shares = m.integer(2);
            const std::int64_t joined = m.integer(3);
            const NameCheck name = checkName(one.name);
            // The stored name must equal what checkName makes of it, which holds for rows written
            // here because addMembers and updateMember store the checked form.
            damaged = !name.error.empty() || name.name != one.name || one.shares < 1 ||
                      one.shares > kMaxShares || !validDay(joined) ||
                      m.text(5).size() > kMaxNoteBytes;
            one.joined = static_cast<domain::DayCount>(joined);
            if (!m.isNull(4)) {
                const std::int64_t left = m.integer(4);
                // Leaving on the day of joining is allowed: with joined 46000, a left day of 46000
                // passes and 45999 marks the file as damaged. checkMember draws the same line.
                damaged = damaged || !validDay(left) || left < joined;
                one.left = static_cast<domain::DayCount>(left);
            }
            one.note = m.text(5);
            // Each row is compared with those already read, so two members whose names sameName
            // treats as equal count as damage, just as checkMember refuses the second one.
            for (const Member& other : read.members) {
                damaged = damaged || sameName(other.name, one.name);
            }
            read.members.push_back(std::move(one));
        }
        // A loop that stopped without damage and without SQLITE_DONE is a read failure, such as a
        // locked or unreadable file. It is reported and the file stays in place, since its rows
        // were not shown to be wrong.
        if (!damaged && rc != SQLITE_DONE) {
            return fail("leer los socios");
        }
    }
    if (!damaged) {
        Statement p(db, "SELECT p.id, p.member_id, p.day, p.cents, p.concept FROM payment p"
                        " JOIN member m ON m.id = p.member_id WHERE m.pena_id = ?1"
                        " ORDER BY p.day, p.id");
        p.bind(1, *pena);
        while (!damaged && (rc = p.step()) == SQLITE_ROW) {
            if (!p.isInteger(0) || !p.isInteger(1) || !p.isInteger(2) || !p.isInteger(3) ||
                !p.isText(4)) {
                damaged = true;
                break;
            }
            Payment one;
            one.id = p.integer(0);
            one.memberId = p.integer(1);
            const std::int64_t day = p.integer(2);
            one.cents = p.integer(3);
            one.concepto = p.text(4);
            // Negative amounts are valid down to -kMaxAmountCents; only zero and amounts beyond
            // the limit on either side are damage.
            damaged = !validDay(day) || one.cents == 0 || one.cents > money::kMaxAmountCents ||
                      one.cents < -money::kMaxAmountCents || one.concepto.size() > kMaxNoteBytes;
            one.date = static_cast<domain::DayCount>(day);
            read.payments.push_back(std::move(one));
        }
        if (!damaged && rc != SQLITE_DONE) {
            return fail("leer los pagos de los socios");
        }
    }
    if (damaged) {
        // Never half-read: the file goes aside whole, as a damaged history does.
        const money::HistoryResult aside = m_history.setAsideDamaged();
        Outcome o;
        o.ok = aside.ok;
        o.error = aside.error;
        o.setAsideAs = aside.setAsideAs;
        return o;
    }
    out = std::move(read);
    return {};
}

Outcome MemberBook::loadAll(std::size_t count, std::vector<PenaMembers>& out)
{
    out.assign(count, {});
    for (std::size_t i = 0; i < count; ++i) {
        Outcome o = load(static_cast<int>(i + 1), out[i]);
        // A set-aside stops the loop even when ok is true: the members read so far came from the
        // file that is gone, so every entry is emptied again.
        if (!o || !o.setAsideAs.empty()) {
            out.assign(count, {});
            return o;
        }
    }
    return {};
}

// Applies the rules load() enforces, and looks for another member of the peña with the same name.
// skipId is the row left out of that comparison, so that a member being updated does not clash
// with himself.
Outcome MemberBook::checkMember(std::int64_t penaId, const Member& member,
                                std::int64_t skipId) const
{
    const NameCheck name = checkName(member.name);
    if (!name.error.empty()) {
        return refused(name.error);
    }
    if (member.shares < 1 || member.shares > kMaxShares) {
        return refused("las participaciones deben ser un número entero de 1 a " +
                       std::to_string(kMaxShares));
    }
    if (!validDay(member.joined) || (member.left && !validDay(*member.left))) {
        return refused("fecha no válida");
    }
    if (member.left && *member.left < member.joined) {
        return refused("no puede dejar la peña antes del día en que entró");
    }
    if (member.note.size() > kMaxNoteBytes) {
        return refused("la nota es demasiado larga");
    }
    Statement s(m_history.connection(), "SELECT id, name FROM member WHERE pena_id = ?1");
    s.bind(1, penaId);
    int rc = 0;
    while ((rc = s.step()) == SQLITE_ROW) {
        if (s.integer(0) != skipId && sameName(s.text(1), name.name)) {
            return refused("la peña ya tiene un socio llamado «" + s.text(1) + "»");
        }
    }
    if (rc != SQLITE_DONE) {
        return fail("leer los socios");
    }
    return {};
}

Outcome MemberBook::addMember(int position, const Member& member)
{
    const std::pair<int, Member> one{position, member};
    return addMembers(std::span(&one, 1));
}

// Checks and inserts one member at a time in the same transaction. checkMember therefore sees the
// rows inserted earlier in the batch, and two equal names within it are refused; any refusal
// returns before the commit and undoes them all. On success the outcome carries the id of the last
// member only, or 0 for an empty batch.
Outcome MemberBook::addMembers(std::span<const std::pair<int, Member>> members)
{
    sqlite3* db = m_history.connection();
    Transaction t(db);
    if (!t.open()) {
        return fail("guardar los socios");
    }
    Outcome last;
    for (const auto& [position, member] : members) {
        const std::optional<std::int64_t> pena = m_history.penaId(position);
        if (!pena) {
            return refused("la historia de las peñas no tiene la peña " + std::to_string(position));
        }
        if (Outcome c = checkMember(*pena, member, 0); !c) {
            return c;
        }
        Statement ins(db, "INSERT INTO member (pena_id, name, shares, joined, left_on, note)"
                          " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        ins.bind(1, *pena)
            .bind(2, checkName(member.name).name)
            .bind(3, member.shares)
            .bind(4, static_cast<std::int64_t>(member.joined))
            .bind(6, member.note);
        if (member.left) {
            ins.bind(5, static_cast<std::int64_t>(*member.left));
        } else {
            ins.bindNull(5);
        }
        if (!ins.run()) {
            return fail("guardar un socio");
        }
        last.id = sqlite3_last_insert_rowid(db);
    }
    if (!t.commit()) {
        return fail("guardar los socios");
    }
    return last;
}

Outcome MemberBook::updateMember(int position, const Member& member)
{
    sqlite3* db = m_history.connection();
    Transaction t(db);
    if (!t.open()) {
        return fail("guardar el socio");
    }
    const std::optional<std::int64_t> pena = m_history.penaId(position);
    if (!pena) {
        return refused("la historia de las peñas no tiene la peña " + std::to_string(position));
    }
    if (Outcome c = checkMember(*pena, member, member.id); !c) {
        return c;
    }
    Statement upd(db, "UPDATE member SET name = ?1, shares = ?2, joined = ?3, left_on = ?4,"
                      " note = ?5 WHERE id = ?6 AND pena_id = ?7");
    upd.bind(1, checkName(member.name).name)
        .bind(2, member.shares)
        .bind(3, static_cast<std::int64_t>(member.joined))
        .bind(5, member.note)
        .bind(6, member.id)
        .bind(7, *pena);
    if (member.left) {
        upd.bind(4, static_cast<std::int64_t>(*member.left));
    } else {
        upd.bindNull(4);
    }
    if (!upd.run()) {
        return fail("guardar el socio");
    }
    // SQLite counts the rows the WHERE clause matched, even if their values stay the same, so
    // saving an unchanged member gives 1. A count of 0 means that the id does not exist or belongs
    // to another peña.
    if (sqlite3_changes(db) != 1) {
        return refused("la peña no tiene ese socio");
    }
    if (!t.commit()) {
        return fail("guardar el socio");
    }
    Outcome o;
    o.id = member.id;
    return o;
}

// Loads the stored member, sets only his left day and passes him through updateMember, so his
// other fields stay and the day is checked: one before he joined is refused. His row and payments
// remain in the database.
Outcome MemberBook::removeMember(int position, std::int64_t memberId, domain::DayCount leftOn)
{
    PenaMembers now;
    if (Outcome o = load(position, now); !o || !o.setAsideAs.empty()) {
        return o;
    }
    for (Member m : now.members) {
        if (m.id == memberId) {
            m.left = leftOn;
            return updateMember(position, m);
        }
    }
    return refused("la peña no tiene ese socio");
}

Outcome MemberBook::addPayment(int position, const Payment& payment)
{
    if (payment.cents == 0 || payment.cents > money::kMaxAmountCents ||
        payment.cents < -money::kMaxAmountCents) {
        return refused("el importe no puede ser 0");
    }
    if (!validDay(payment.date)) {
        return refused("fecha no válida");
    }
    if (payment.concepto.size() > kMaxNoteBytes) {
        return refused("el concepto es demasiado largo");
    }
    sqlite3* db = m_history.connection();
    Transaction t(db);
    if (!t.open()) {
        return fail("guardar el pago");
    }
    const std::optional<std::int64_t> pena = m_history.penaId(position);
    Statement owner(db, "SELECT pena_id FROM member WHERE id = ?1");
    owner.bind(1, payment.memberId);
    // The member's owner is compared with the peña at this position, so a payment cannot be booked
    // to a member of another peña through a mistaken id.
    if (!pena || owner.step() != SQLITE_ROW || owner.integer(0) != *pena) {
        return refused("la peña no tiene ese socio");
    }
    Statement ins(db,
                  "INSERT INTO payment (member_id, day, cents, concept) VALUES (?1, ?2, ?3, ?4)");
    ins.bind(1, payment.memberId)
        .bind(2, static_cast<std::int64_t>(payment.date))
        .bind(3, payment.cents)
        .bind(4, std::string(payment.concepto));
    if (!ins.run()) {
        return fail("guardar el pago");
    }
    Outcome o;
    o.id = sqlite3_last_insert_rowid(db);
    if (!t.commit()) {
        return fail("guardar el pago");
    }
    return o;
}

Outcome MemberBook::removePayment(int position, std::int64_t paymentId)
{
    sqlite3* db = m_history.connection();
    Transaction t(db);
    if (!t.open()) {
        return fail("borrar el pago");
    }
    const std::optional<std::int64_t> pena = m_history.penaId(position);
    if (!pena) {
        return refused("la peña no tiene ese pago");
    }
    // A payment row holds only its member's id, so the subquery ties it to the peña; an id from
    // another peña deletes nothing and is refused below.
    Statement del(db, "DELETE FROM payment WHERE id = ?1 AND member_id IN"
                      " (SELECT id FROM member WHERE pena_id = ?2)");
    del.bind(1, paymentId).bind(2, *pena);
    if (!del.run()) {
        return fail("borrar el pago");
    }
    if (sqlite3_changes(db) != 1) {
        return refused("la peña no tiene ese pago");
    }
    if (!t.commit()) {
        return fail("borrar el pago");
    }
    return {};
}

} // namespace kalibet::members
