#pragma once

#include "members/members.h"
#include "money/history.h"
#include "session/messages.h"

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The members of the peñas and their payments, kept in kalihistoria.db beside the history of the
// peñas' bets: a member belongs to the peña's identity there (not to its record number nor to its
// name), so he follows it through renames and the deletion of other peñas, and goes with it when
// it is deleted. Every change is one SQLite transaction.
namespace kalibet::members {

/// The outcome of a change or a load.
struct Outcome
{
    bool ok = true;
    /// Why not (Spanish): a refusal of what was asked (a name twice, no such member) or the
    /// database's words.
    std::string error;
    /// The file held rows no program of ours writes: it was set aside under this name and a new
    /// history started (the caller brings the peñas in step again and tells the user once).
    std::string setAsideAs;
    /// The id of what an add stored.
    std::int64_t id = 0;
    explicit operator bool() const { return ok; }
};

/// What the user is told when the members could not be read or kept.
session::Message membersMessage(const Outcome& outcome);

/// The members of the peñas over an open MoneyHistory whose peñas are in step with the peña file
/// (MoneyHistory::sync, MoneyBook::penasChanged): peñas are named by their record position
/// (1-based) as that sync left them.
class MemberBook
{
public:
    explicit MemberBook(money::MoneyHistory& history);

    /// The members and payments of the peña at `position`. Every row is checked; a row that
    /// breaks the rules sets the whole file aside (nothing is half-read) and `out` is empty.
    Outcome load(int position, PenaMembers& out);
    /// The members of the peñas at positions 1..count, one entry each.
    Outcome loadAll(std::size_t count, std::vector<PenaMembers>& out);

    /// Adds a member (his id is ignored). Refused: a bad name, shares out of 1..9999, a name
    /// the peña already has, a peña the history does not hold.
    Outcome addMember(int position, const Member& member);
    /// Several at once, in one transaction: all or none (the import checks them before).
    Outcome addMembers(std::span<const std::pair<int, Member>> members);
    /// Changes the member with `member.id` (rename, shares, joined and left days, note).
    Outcome updateMember(int position, const Member& member);
    /// He leaves the peña from `leftOn` on: he keeps his part of the draws before it.
    Outcome removeMember(int position, std::int64_t memberId, domain::DayCount leftOn);

    /// A payment of one of the peña's members (its id is ignored; refused: an amount of 0, a
    /// member of another peña).
    Outcome addPayment(int position, const Payment& payment);
    /// A payment entered by mistake.
    Outcome removePayment(int position, std::int64_t paymentId);

private:
    Outcome checkMember(std::int64_t penaId, const Member& member, std::int64_t skipId) const;
    Outcome fail(const char* what) const;

    money::MoneyHistory& m_history;
};

} // namespace kalibet::members
