#pragma once

#include "members/members.h"
#include "money/moneywalk.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What each member of a peña paid, his part of what the peña spent and won, and his balance.
namespace kalibet::members {

/// One member's account.
struct MemberStatement
{
    Member member;
    std::vector<Payment> payments; ///< his, by date
    std::int64_t paidCents = 0;
    std::int64_t spentCents = 0; ///< his part of the spend of the draws he took part in
    std::int64_t wonCents = 0;   ///< his part of their prizes (the draws with amounts)
    int draws = 0;               ///< the draws he took part in
    /// The peña's winning bets waiting for their amounts on the draws he took part in (indexed
    /// like Premios 3..7): his part of them is told once their amounts come.
    std::array<std::int64_t, 8> pendingBets{};

    /// What he paid, less his part of the spend, plus his part of the prizes.
    std::int64_t balanceCents() const { return paidCents - spentCents + wonCents; }
};

/// The accounts of a peña's members.
struct PenaStatement
{
    std::vector<MemberStatement> members; ///< in the order of PenaMembers::members
    /// Draws played while the peña had no member (before the first joined, after all left):
    /// their spend and prizes are the peña's, shared with nobody.
    int unsharedDraws = 0;
    std::int64_t unsharedSpentCents = 0;
    std::int64_t unsharedWonCents = 0;
};

/// Shares out each draw of `money.draws` (the walk asked with `withDraws`) among the members
/// who took part in it (Member::playsOn), in proportion to their shares, with shareCents: the
/// spend and the prizes each with their own carry, so the parts of each draw add up to its
/// figures exactly. A peña without members gives no statement lines and shares nothing.
PenaStatement statementOf(const money::PenaMoney& money, const PenaMembers& members);

/// The texts of a member's account for the window and the printed statement.
struct StatementTexts
{
    std::string participaciones; ///< "3"
    std::string desde;           ///< "06/01/2025"
    std::string hasta;           ///< "18/01/2025", or empty while he is a member
    std::string pagado;          ///< "12,50 €" as Spain writes it
    std::string gasto;           ///< his part of the spend
    std::string premios;         ///< his part of the prizes
    std::string balance;
    std::string pendientes; ///< "sin contar 1 premio pendiente de importe: 1 de 3", or empty
};
StatementTexts statementTexts(const MemberStatement& statement);

} // namespace kalibet::members
