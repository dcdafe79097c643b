// Each member's part of what a peña spent and won over real draws, worked out by hand.

#include "domain/calendar.h"
#include "members/statement.h"
#include "money/moneywalk.h"
#include "realdraws.h"

#include <gtest/gtest.h>
#include <numeric>

namespace {

using kalibet::domain::dayCountFromCivil;
using kalibet::members::Member;
using kalibet::members::MemberStatement;
using kalibet::members::Payment;
using kalibet::members::PenaMembers;
using kalibet::members::PenaStatement;
using kalibet::members::statementOf;
using kalibet::money::PenaMoney;
using kalibet::storage::DrawRecord;
using kalibet::storage::PenaRecord;

int jan(int day)
{
    return dayCountFromCivil(2025, 1, day);
}

/// The real draws up to Tuesday 21 January 2025. Those of the peña below:
///   06/01 8 31 32 36 37 38 C47     14/01 9 28 36 41 47 49 C18
///   07/01 6 28 30 31 40 46 C29     15/01 2 15 27 37 43 48 C29
///   08/01 1 3 28 29 37 40 C38      16/01 3 12 17 34 37 46 C2
///   09/01 5 9 12 26 37 41 C36      17/01 20 25 29 33 34 44 C47
///   10/01 2 4 9 32 42 43 C21       18/01 8 9 10 18 39 46 C38
///   11/01 2 4 17 21 22 40 C26      19/01 3 7 12 26 29 32 C4
///   12/01 6 7 23 34 35 48 C36      20/01 1 2 12 33 34 38 C10
///   13/01 1 10 14 16 27 41 C48     21/01 7 10 15 17 37 42 C45
const std::vector<DrawRecord>& draws()
{
    static const std::vector<DrawRecord> d = kalibet::testing::loadRealDrawsUpTo(jan(21));
    return d;
}

/// Amounts for 06/01 to 19/01 (none for 20/01 and 21/01): 6: 600.000,00; 5+C: 60.000,00;
/// 5: 1.500,00; 4: 30,00 (24,80 on 06/01); 3: 4,00.
kalibet::money::AmountsByDate amounts()
{
    kalibet::money::AmountsByDate a;
    for (int day = 6; day <= 19; ++day) {
        a[jan(day)] =
            kalibet::money::PrizeAmounts{{60000000, 6000000, 150000, day == 6 ? 2480 : 3000, 400}};
    }
    return a;
}

/// Two bets every day from 06/01, at 0,50 a bet: 16 draws of 1,00. Bet 1 has 8 31 32 36 of
/// 06/01 (4 hits, 24,80); bet 2 has 1 2 12 of 20/01 (3 hits, no amounts yet: pending). No other
/// draw gives either bet 3 hits.
PenaMoney penaMoney()
{
    PenaRecord p;
    p.Nombre = "OFICINA";
    p.Diasajugar = "Todos";
    p.Dia1 = jan(6);
    p.NumApuestas = 2;
    p.Apuestas[0] = {8, 31, 32, 36, 1, 2};
    p.Apuestas[1] = {1, 2, 12, 5, 11, 13};
    const kalibet::money::PricedDraws priced(draws(), amounts());
    return kalibet::money::moneyWalk(priced, p, 50, false, true);
}

Member member(std::int64_t id, const char* name, std::int64_t shares, int joined,
              std::optional<int> left = std::nullopt)
{
    Member m;
    m.id = id;
    m.name = name;
    m.shares = shares;
    m.joined = jan(joined);
    if (left) {
        m.left = jan(*left);
    }
    return m;
}

Payment payment(std::int64_t memberId, int day, std::int64_t cents)
{
    Payment p;
    p.memberId = memberId;
    p.date = jan(day);
    p.cents = cents;
    return p;
}

/// The parts of every member add up to the peña's figures.
void expectWhole(const PenaStatement& s, const PenaMoney& money)
{
    std::int64_t spent = s.unsharedSpentCents;
    std::int64_t won = s.unsharedWonCents;
    for (const MemberStatement& m : s.members) {
        spent += m.spentCents;
        won += m.wonCents;
    }
    EXPECT_EQ(spent, money.spentCents);
    EXPECT_EQ(won, money.wonCents);
}

TEST(MemberStatement, TheWalkGivesEachDrawsFigures)
{
    const PenaMoney m = penaMoney();
    EXPECT_EQ(m.spentCents, 1600);
    EXPECT_EQ(m.wonCents, 2480);
    ASSERT_EQ(m.draws.size(), 16u);
    EXPECT_EQ(m.draws.front().date, jan(6));
    EXPECT_EQ(m.draws.front().wonCents, 2480);
    EXPECT_EQ(m.draws.front().spentCents, 100);
    const kalibet::money::DrawMoney& pending = m.draws[14];
    EXPECT_EQ(pending.date, jan(20));
    EXPECT_TRUE(pending.pending);
    EXPECT_EQ(pending.pendingBets[3], 1);
    EXPECT_EQ(pending.wonCents, 0);
    EXPECT_FALSE(m.draws[15].pending); // 21/01: no amounts, nothing won
    std::int64_t spent = 0;
    std::int64_t won = 0;
    for (const kalibet::money::DrawMoney& d : m.draws) {
        spent += d.spentCents;
        won += d.wonCents;
    }
    EXPECT_EQ(spent, m.spentCents);
    EXPECT_EQ(won, m.wonCents);
    // Asking for the draws changes none of the figures.
    const kalibet::money::PricedDraws priced(draws(), amounts());
    PenaRecord p;
    p.Diasajugar = "Todos";
    p.Dia1 = jan(6);
    p.NumApuestas = 2;
    p.Apuestas[0] = {8, 31, 32, 36, 1, 2};
    p.Apuestas[1] = {1, 2, 12, 5, 11, 13};
    const PenaMoney plain = kalibet::money::moneyWalk(priced, p, 50);
    EXPECT_TRUE(plain.draws.empty());
    EXPECT_EQ(plain.spentCents, m.spentCents);
    EXPECT_EQ(plain.wonCents, m.wonCents);
    EXPECT_EQ(plain.pendingBets, m.pendingBets);
}

TEST(MemberStatement, ThreeMembersOfOneTwoAndThreeShares)
{
    // Ana 1, Blas 2, Carmen 3 shares from the first draw: 6 shares.
    // Spend, 1,00 a draw: 16,67 / 33,33 / 50 each draw; the leftover cent goes Ana, Blas,
    // Carmen's part being whole: 17/33/50, 16/34/50, 17/33/50, ... 16 draws = five rounds of
    // 50/100/150 and one more draw of 17/33/50: 2,67 / 5,33 / 8,00 = 16,00.
    // Prizes: 24,80 on 06/01: 4,1333 / 8,2667 / 12,40: the cent to Blas's larger fraction:
    // 4,13 / 8,27 / 12,40 = 24,80.
    // Paid: Ana 5,00; Blas 10,00 and 2,50; Carmen nothing.
    // Balance: Ana 5,00 - 2,67 + 4,13 = 6,46; Blas 12,50 - 5,33 + 8,27 = 15,44;
    // Carmen 0 - 8,00 + 12,40 = 4,40. The 3 of 20/01 waits for its amount for all three.
    const PenaMoney money = penaMoney();
    PenaMembers members;
    members.members = {member(1, "Ana", 1, 6), member(2, "Blas", 2, 6), member(3, "Carmen", 3, 6)};
    members.payments = {payment(1, 6, 500), payment(2, 6, 1000), payment(2, 13, 250)};
    const PenaStatement s = statementOf(money, members);
    ASSERT_EQ(s.members.size(), 3u);
    struct Expected
    {
        std::int64_t paid, spent, won, balance;
    };
    const Expected expected[] = {{500, 267, 413, 646}, {1250, 533, 827, 1544}, {0, 800, 1240, 440}};
    for (std::size_t i = 0; i < 3; ++i) {
        const MemberStatement& m = s.members[i];
        EXPECT_EQ(m.paidCents, expected[i].paid) << m.member.name;
        EXPECT_EQ(m.spentCents, expected[i].spent) << m.member.name;
        EXPECT_EQ(m.wonCents, expected[i].won) << m.member.name;
        EXPECT_EQ(m.balanceCents(), expected[i].balance) << m.member.name;
        EXPECT_EQ(m.draws, 16) << m.member.name;
        EXPECT_EQ(m.pendingBets[3], 1) << m.member.name;
    }
    EXPECT_EQ(s.members[1].payments.size(), 2u);
    EXPECT_EQ(s.unsharedDraws, 0);
    expectWhole(s, money);
    const kalibet::members::StatementTexts t = kalibet::members::statementTexts(s.members[1]);
    EXPECT_EQ(t.pagado, "12,50 €");
    EXPECT_EQ(t.gasto, "5,33 €");
    EXPECT_EQ(t.premios, "8,27 €");
    EXPECT_EQ(t.balance, "15,44 €");
    EXPECT_EQ(t.desde, "06/01/2025");
    EXPECT_EQ(t.hasta, "");
    EXPECT_EQ(t.pendientes, "sin contar 1 premio pendiente de importe: 1 de 3");
}

TEST(MemberStatement, AMemberWhoLeavesAndOneWhoJoinsMidway)
{
    // Ana 1 share all along; Blas 1 share until he leaves on 11/01 (he plays 06/01 to 10/01);
    // Carmen 2 shares from 11/01.
    // 06/01 to 10/01, Ana and Blas half each: 5 x 0,50 each; the 24,80 of 06/01: 12,40 each.
    // 11/01 to 21/01 (11 draws), Ana and Carmen 1 : 2 of 1,00: 0,3333 / 0,6667. 11/01: the cent
    // to Carmen's larger fraction (33/67); 12/01: Ana was 0,33 under, she claims 0,67 against
    // Carmen's 0,33 (34/66); 13/01: Carmen claims a whole cent (33/67) and both are even: 100 /
    // 200 every three draws. Nine draws 3,00 / 6,00 and 11/01-like and 12/01-like draws for the
    // last two: Ana 3,00 + 0,33 + 0,34 = 3,67, Carmen 6,00 + 0,67 + 0,66 = 7,33.
    // Spend: Ana 2,50 + 3,67 = 6,17; Blas 2,50; Carmen 7,33: 16,00 in all.
    // Carmen pays 7,33: her balance is 0. Blas is not in the pending 3 of 20/01.
    const PenaMoney money = penaMoney();
    PenaMembers members;
    members.members = {member(1, "Ana", 1, 6), member(2, "Blas", 1, 6, 11),
                       member(3, "Carmen", 2, 11)};
    members.payments = {payment(3, 11, 733)};
    const PenaStatement s = statementOf(money, members);
    ASSERT_EQ(s.members.size(), 3u);
    EXPECT_EQ(s.members[0].spentCents, 617);
    EXPECT_EQ(s.members[0].wonCents, 1240);
    EXPECT_EQ(s.members[0].draws, 16);
    EXPECT_EQ(s.members[1].spentCents, 250);
    EXPECT_EQ(s.members[1].wonCents, 1240);
    EXPECT_EQ(s.members[1].draws, 5);
    EXPECT_EQ(s.members[1].pendingBets[3], 0);
    EXPECT_EQ(s.members[2].spentCents, 733);
    EXPECT_EQ(s.members[2].wonCents, 0);
    EXPECT_EQ(s.members[2].draws, 11);
    EXPECT_EQ(s.members[2].pendingBets[3], 1);
    EXPECT_EQ(s.members[2].balanceCents(), 0);
    expectWhole(s, money);
    EXPECT_EQ(kalibet::members::statementTexts(s.members[1]).hasta, "11/01/2025");
}

TEST(MemberStatement, DrawsWithoutMembersStayThePenas)
{
    // Ana joins on 13/01: the seven draws before (7,00 spent, the 24,80 of 06/01) are nobody's;
    // she carries the nine from 13/01 alone (9,00).
    const PenaMoney money = penaMoney();
    PenaMembers members;
    members.members = {member(1, "Ana", 3, 13)};
    const PenaStatement s = statementOf(money, members);
    ASSERT_EQ(s.members.size(), 1u);
    EXPECT_EQ(s.members[0].spentCents, 900);
    EXPECT_EQ(s.members[0].wonCents, 0);
    EXPECT_EQ(s.unsharedDraws, 7);
    EXPECT_EQ(s.unsharedSpentCents, 700);
    EXPECT_EQ(s.unsharedWonCents, 2480);
    expectWhole(s, money);
}

TEST(MemberStatement, APenaWithoutMembersHasNoStatement)
{
    const PenaStatement s = statementOf(penaMoney(), PenaMembers{});
    EXPECT_TRUE(s.members.empty());
    EXPECT_EQ(s.unsharedDraws, 0);
}

} // namespace
