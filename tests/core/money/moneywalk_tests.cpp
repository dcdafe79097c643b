// The money of a peña over real draws with made-up amounts.

#include "domain/rules.h"
#include "money/moneywalk.h"
#include "realdraws.h"
#include "scrutiny/escruta.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <numeric>
#include <random>
#include <string>

namespace {

using kalibet::domain::dayCountFromCivil;
using kalibet::money::AmountsByDate;
using kalibet::money::PenaMoney;
using kalibet::money::PricedDraws;
using kalibet::money::PrizeAmounts;
using kalibet::storage::DrawRecord;
using kalibet::storage::PenaRecord;

/// The real draws up to Tuesday 21 January 2025 (the newest draws of the test's archive are
/// 06/01/2025 .. 21/01/2025, one a day).
const std::vector<DrawRecord>& draws()
{
    static const std::vector<DrawRecord> d =
        kalibet::testing::loadRealDrawsUpTo(dayCountFromCivil(2025, 1, 21));
    return d;
}

/// Made-up amounts (cents) for the draws of 06/01/2025 to 19/01/2025; 20/01 and 21/01 have none
/// (nor has any draw before 06/01). Every priced draw pays 6: 600.000,00; 5+C: 60.000,00;
/// 5: 1.500,00; 4: 30,00; 3: 4,00; except 08/01 (4: 25,00; 3: 5,50) and 12/01 (5: 1.200,00;
/// 4: 32,50).
AmountsByDate madeUpAmounts()
{
    AmountsByDate a;
    for (int day = 6; day <= 19; ++day) {
        PrizeAmounts p{{60000000, 6000000, 150000, 3000, 400}};
        if (day == 8) {
            p.cents[3] = 2500;
            p.cents[4] = 550;
        }
        if (day == 12) {
            p.cents[2] = 120000;
            p.cents[3] = 3250;
        }
        a[dayCountFromCivil(2025, 1, day)] = p;
    }
    return a;
}

PenaRecord pena(const char* days, int dia1Day, int numApuestas,
                std::initializer_list<std::initializer_list<int>> bets)
{
    PenaRecord p;
    p.Nombre = "Prueba";
    p.Diasajugar = std::string(days) + "     ";
    p.Dia1 = dayCountFromCivil(2025, 1, dia1Day);
    p.NumApuestas = static_cast<std::int16_t>(numApuestas);
    std::size_t b = 0;
    for (const auto& bet : bets) {
        std::copy(bet.begin(), bet.end(), p.Apuestas[b++].begin());
    }
    return p;
}

struct WalkCase
{
    const char* what;
    PenaRecord pena;
    std::int64_t won;
    std::int64_t spent;
    int played;
    int withoutAmount;
};

// Price 0,50 euros a bet (50 cents). The real draws of the window:
//   06/01 Lun 8 31 32 36 37 38 C47     14/01 Mar 9 28 36 41 47 49 C18
//   07/01 Mar 6 28 30 31 40 46 C29     15/01 Mié 2 15 27 37 43 48 C29
//   08/01 Mié 1 3 28 29 37 40 C38      16/01 Jue 3 12 17 34 37 46 C2
//   09/01 Jue 5 9 12 26 37 41 C36      17/01 Vie 20 25 29 33 34 44 C47
//   10/01 Vie 2 4 9 32 42 43 C21       18/01 Sáb 8 9 10 18 39 46 C38
//   11/01 Sáb 2 4 17 21 22 40 C26      19/01 Dom 3 7 12 26 29 32 C4
//   12/01 Dom 6 7 23 34 35 48 C36      20/01 Lun 1 2 12 33 34 38 C10 (no amounts)
//   13/01 Lun 1 10 14 16 27 41 C48     21/01 Mar 7 10 15 17 37 42 C45 (no amounts)
const WalkCase kCases[] = {
    // Simple, every day from 06/01: 16 draws, 2 bets: spent 2 x 0,50 x 16 = 16,00.
    // 06/01: bet 1 has 8 31 32 36 (4 hits) = 30,00; 07/01: bet 2 has 6 28 30 31 40, not the
    // complementario 29 (5 hits) = 1.500,00. No other draw gives either bet 3 hits.
    // Won 1.530,00; 20/01 and 21/01 without amounts.
    {"sencilla Todos", pena("Todos", 6, 2, {{8, 31, 32, 36, 1, 2}, {6, 28, 30, 31, 40, 10}}),
     153000, 1600, 16, 2},
    // Reduced, every day from 09/01: 13 draws, 2 bets: spent 13,00. Bet 1: 09/01 5 9 12 26 37
    // (5 hits) 1.500,00, 16/01 3 12 37 (3 hits) 4,00, 19/01 3 12 26 (3 hits) 4,00. Bet 2:
    // 10/01 2 4 9 32 42 (5 hits, complementario 21 not in it) 1.500,00, 11/01 2 4 40 (3 hits)
    // 4,00. Won 3.012,00.
    {"reducida Todos",
     [] {
         PenaRecord p = pena("Todos", 9, 2, {{5, 9, 12, 26, 37, 3}, {2, 4, 9, 32, 42, 40}});
         p.RedNumeros = 8;
         p.RedGarantia = 3;
         return p;
     }(),
     301200, 1300, 13, 2},
    // Simple on Mondays from 06/01: 06/01, 13/01, 20/01: spent 3 x 0,50 = 1,50. 13/01:
    // 1 10 14 16 27 and the complementario 48 = 5 + C, 60.000,00; 20/01 without amounts.
    {"sencilla Lunes", pena("Lunes", 6, 1, {{1, 10, 14, 16, 27, 48}}), 6000000, 150, 3, 1},
    // 501 (7 numbers, 7 bets), every day from 14/01: 8 draws, spent 7 x 0,50 x 8 = 28,00.
    // 14/01: the six winning numbers and the complementario 18: 1 bet of 6 (600.000,00) and the
    // 6 bets that leave one winning number out hold 18: 6 of 5 + C (6 x 60.000,00). Won
    // 960.000,00. No other draw gives 3 hits.
    {"501", pena("Todos", 14, 501, {{9, 28, 36, 41, 47, 49, 18}}), 96000000, 2800, 8, 2},
    // 502 (8 numbers, 28 bets) on Fridays from 17/01: only 17/01, spent 28 x 0,50 = 14,00.
    // 17/01: h = 6 with 1 and 2 outside: 1 of 6, 6 x 2 = 12 of 5, C(6,4) = 15 of 4:
    // 600.000,00 + 12 x 1.500,00 + 15 x 30,00 = 618.450,00.
    {"502 Viernes", pena("Viernes", 17, 502, {{20, 25, 29, 33, 34, 44, 1, 2}}), 61845000, 1400, 1,
     0},
    // 503 (5 numbers with each of the other 44), every day from 10/01: 12 draws, spent
    // 44 x 0,50 x 12 = 264,00. 10/01: all five win (h = 5): with 43 a 6 (600.000,00), with the
    // complementario 21 a 5 + C (60.000,00), with the other 42 numbers 5 hits (42 x 1.500,00).
    // 11/01: 2 and 4 win (h = 2): with each of the 4 other winning numbers 3 hits (4 x 4,00).
    // Won 723.016,00.
    {"503", pena("Todos", 10, 503, {{2, 4, 9, 32, 42}}), 72301600, 26400, 12, 2},
    // 504 (9 numbers, 84 bets) on Wednesdays from 08/01: 08/01 and 15/01, spent 84 x 0,50 x 2 =
    // 84,00. 08/01: h = 6, three outside: 1 of 6, 6 x 3 = 18 of 5, 15 x 3 = 45 of 4, 20 x 1 = 20
    // of 3: 600.000,00 + 18 x 1.500,00 + 45 x 25,00 + 20 x 5,50 = 628.235,00. 15/01: 37 alone.
    {"504 Miércoles", pena("Miércoles", 8, 504, {{1, 3, 28, 29, 37, 40, 5, 11, 13}}), 62823500,
     8400, 2, 0},
    // 505 (10 numbers, 210 bets) on Sundays from 12/01: 12/01 and 19/01, spent 210 x 0,50 x 2 =
    // 210,00. 12/01: five winning numbers and five others: 5 bets of 5, 5 x C(5,2) = 50 of 4,
    // C(5,3) x C(5,3) = 100 of 3: 5 x 1.200,00 + 50 x 32,50 + 100 x 4,00 = 8.025,00. 19/01: 3 and 7
    // only (h = 2), nothing.
    {"505 Domingo", pena("Domingo", 12, 505, {{6, 7, 23, 34, 35, 1, 2, 3, 4, 5}}), 802500, 21000, 2,
     0},
    // 506 (11 numbers, 462 bets) on Saturdays from 18/01: only 18/01, spent 462 x 0,50 = 231,00.
    // 18/01: five winning numbers and six others: 6 of 5, 5 x C(6,2) = 75 of 4,
    // C(5,3) x C(6,3) = 200 of 3: 6 x 1.500,00 + 75 x 30,00 + 200 x 4,00 = 12.050,00.
    {"506 Sábado", pena("Sábado", 18, 506, {{8, 9, 10, 18, 39, 1, 2, 3, 4, 5, 6}}), 1205000, 23100,
     1, 0},
};

TEST(MoneyWalk, EachKindOfPenaOverRealDrawsWithMadeUpAmounts)
{
    const AmountsByDate amounts = madeUpAmounts();
    const PricedDraws priced(draws(), amounts);
    for (const WalkCase& c : kCases) {
        const PenaMoney m = kalibet::money::moneyWalk(priced, c.pena, 50, true);
        EXPECT_EQ(m.wonCents, c.won) << c.what;
        EXPECT_EQ(m.spentCents, c.spent) << c.what;
        EXPECT_EQ(m.balanceCents(), c.won - c.spent) << c.what;
        EXPECT_EQ(m.drawsPlayed, c.played) << c.what;
        EXPECT_EQ(m.drawsWithoutAmount, c.withoutAmount) << c.what;
        // The series has one point per draw played and ends at the balance.
        ASSERT_EQ(m.series.size(), static_cast<std::size_t>(c.played)) << c.what;
        EXPECT_EQ(m.series.back().balanceCents, m.balanceCents()) << c.what;
        EXPECT_TRUE(std::is_sorted(m.series.begin(), m.series.end(),
                                   [](const auto& a, const auto& b) { return a.date < b.date; }))
            << c.what;
    }
}

TEST(MoneyWalk, TheSeriesStepsDrawByDraw)
{
    // The Monday peña: 06/01 -0,50; 13/01 +60.000,00 - 0,50; 20/01 (no amounts) - 0,50.
    const AmountsByDate amounts = madeUpAmounts();
    const PricedDraws priced(draws(), amounts);
    const PenaMoney m = kalibet::money::moneyWalk(priced, kCases[2].pena, 50, true);
    const std::vector<kalibet::money::BalancePoint> expected = {
        {dayCountFromCivil(2025, 1, 6), -50},
        {dayCountFromCivil(2025, 1, 13), 6000000 - 100},
        {dayCountFromCivil(2025, 1, 20), 6000000 - 150},
    };
    EXPECT_EQ(m.series, expected);
}

TEST(MoneyWalk, DrawsWithoutAmountsAreNeverTakenAsNothingWon)
{
    // The 503 peña's prizes fall on 10/01 and 11/01; without amounts for them, nothing is won
    // and the two draws are counted apart with the two unpriced newest ones.
    AmountsByDate amounts = madeUpAmounts();
    amounts.erase(dayCountFromCivil(2025, 1, 10));
    amounts.erase(dayCountFromCivil(2025, 1, 11));
    const PricedDraws priced(draws(), amounts);
    const PenaMoney m = kalibet::money::moneyWalk(priced, kCases[5].pena, 50);
    EXPECT_EQ(m.wonCents, 0);
    EXPECT_EQ(m.drawsWithoutAmount, 4);
    EXPECT_EQ(m.drawsPlayed, 12);
    // The winning bets are still known: 1 + 1 + 42 on 10/01, 4 on 11/01.
    EXPECT_EQ(m.winningBets[6], 1);
    EXPECT_EQ(m.winningBets[7], 1);
    EXPECT_EQ(m.winningBets[5], 42);
    EXPECT_EQ(m.winningBets[3], 4);
    EXPECT_TRUE(m.series.empty());
}

TEST(MoneyWalk, PlaysNothingBeforeItsCreationNorWithUnknownDays)
{
    const PricedDraws priced(draws(), madeUpAmounts());
    PenaRecord late = kCases[0].pena;
    late.Dia1 = dayCountFromCivil(2025, 1, 22);
    EXPECT_EQ(kalibet::money::moneyWalk(priced, late, 50).drawsPlayed, 0);
    PenaRecord odd = kCases[0].pena;
    odd.Diasajugar = "Festivos";
    const PenaMoney m = kalibet::money::moneyWalk(priced, odd, 50);
    EXPECT_EQ(m.drawsPlayed, 0);
    EXPECT_EQ(m.spentCents, 0);
}

TEST(MoneyWalk, CountsTheBetsTheScrutinyCounts)
{
    // Over the whole real archive, random simple peñas (one with a bet that repeats a number,
    // counted entry by entry) and one multiple of each code: the walk's winning bets per
    // category are the counters a scrutiny run of every draw adds.
    std::mt19937 rng(31);
    std::vector<int> pool(49);
    std::iota(pool.begin(), pool.end(), 1);
    std::vector<PenaRecord> penas;
    for (int j = 0; j < 4; ++j) {
        PenaRecord p = pena(j % 2 == 0 ? "Todos" : "Martes", 1, 40, {});
        p.Dia1 = dayCountFromCivil(2000 + j, 3, 1);
        for (auto& bet : std::span(p.Apuestas).first(40)) {
            std::shuffle(pool.begin(), pool.end(), rng);
            std::copy_n(pool.begin(), 6, bet.begin());
        }
        penas.push_back(p);
    }
    penas[1].Apuestas[3][5] = penas[1].Apuestas[3][0];
    for (int code = 501; code <= 506; ++code) {
        PenaRecord p = pena(code % 2 == 0 ? "Todos" : "Sábado", 1, code, {});
        p.Dia1 = dayCountFromCivil(2022, 1, 1); // the counters stop at 32 767
        std::shuffle(pool.begin(), pool.end(), rng);
        std::copy_n(pool.begin(), kalibet::domain::multipleNumberCount(code),
                    p.Apuestas[0].begin());
        penas.push_back(p);
    }
    std::vector<DrawRecord> all = kalibet::testing::loadRealDraws();
    std::vector<PenaRecord> counted = penas;
    kalibet::scrutiny::ScrutinyOptions o;
    o.count = static_cast<int>(all.size());
    o.selectorIndex = 0;
    (void)kalibet::scrutiny::runEscruta(all, counted, o);
    const PricedDraws priced(all, {});
    for (std::size_t j = 0; j < penas.size(); ++j) {
        const PenaMoney m = kalibet::money::moneyWalk(priced, penas[j], 50);
        for (const int index : {3, 4, 5, 6, 7}) {
            EXPECT_EQ(m.winningBets[static_cast<std::size_t>(index)],
                      counted[j].Premios[static_cast<std::size_t>(index)])
                << "peña " << j << " index " << index;
        }
        EXPECT_EQ(m.drawsWithoutAmount, m.drawsPlayed);
        EXPECT_GT(m.drawsPlayed, 0);
    }
}

TEST(PriceCents, RoundsThePriceToWholeCents)
{
    EXPECT_EQ(kalibet::money::priceCents(0.5), 50);
    EXPECT_EQ(kalibet::money::priceCents(static_cast<double>(0.3F)), 30);
    EXPECT_EQ(kalibet::money::priceCents(1.25), 125);
    EXPECT_EQ(kalibet::money::priceCents(0), 0);
    EXPECT_EQ(kalibet::money::priceCents(-1), 0);
}

} // namespace
