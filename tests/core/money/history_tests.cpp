// The history of each peña's bets and of the price, and the money walk that plays each draw with
// the bets and the price of its day.

#include "domain/rules.h"
#include "money/history.h"
#include "money/moneybook.h"
#include "money/moneywalk.h"
#include "money/summarycsv.h"
#include "realdraws.h"
#include "scrutiny/escruta.h"
#include "tempdir.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

namespace money = kalibet::money;
using kalibet::domain::dayCountFromCivil;
using kalibet::storage::DrawRecord;
using kalibet::storage::PenaRecord;
using kalibet::testing::TempDir;
using money::Moment;
using money::MoneyHistory;
using money::PenaMoney;
using money::PenaTimeline;
using money::PricedDraws;
using money::PriceTimeline;

/// The real draws up to Tuesday 21 January 2025 (one a day from 06/01/2025).
const std::vector<DrawRecord>& draws()
{
    static const std::vector<DrawRecord> d =
        kalibet::testing::loadRealDrawsUpTo(dayCountFromCivil(2025, 1, 21));
    return d;
}

/// Amounts for 06/01..19/01/2025 (6: 600.000,00; 5+C: 60.000,00; 5: 1.500,00; 4: 30,00;
/// 3: 4,00); 20/01 and 21/01 have none.
money::AmountsByDate amounts()
{
    money::AmountsByDate a;
    for (int day = 6; day <= 19; ++day) {
        a[dayCountFromCivil(2025, 1, day)] = {{60000000, 6000000, 150000, 3000, 400}};
    }
    return a;
}

/// A moment of January 2025 at `hour` o'clock.
Moment at(int day, double hour)
{
    return dayCountFromCivil(2025, 1, day) + hour / 24.0;
}

PenaRecord simple(const char* name, const char* days, int dia1Day,
                  std::initializer_list<std::array<int, 6>> bets)
{
    PenaRecord p;
    p.Nombre = name;
    p.Diasajugar = days;
    p.Dia1 = dayCountFromCivil(2025, 1, dia1Day);
    p.NumApuestas = static_cast<std::int16_t>(bets.size());
    std::size_t b = 0;
    for (const auto& bet : bets) {
        std::copy(bet.begin(), bet.end(), p.Apuestas[b++].begin());
    }
    return p;
}

/// The history of one peña as the program keeps it: created, then changed, each change synced.
struct Story
{
    TempDir dir;
    MoneyHistory history{dir.path()};
    Story() { EXPECT_TRUE(history.open()); }
    PenaTimeline sync(const std::vector<PenaRecord>& records, Moment now, std::size_t which = 0)
    {
        std::vector<PenaTimeline> t;
        EXPECT_TRUE(history.sync(records, now, &t));
        return t.at(which);
    }
};

const PriceTimeline kHalfEuro{50, {}};

// A peña created on 06/01/2025 with 11 13 19 22 24 45 whose bet is changed on 20/01 (before the
// draw) to 6 10 28 30 31 40: the 5 of that new bet on 07/01 was never played. By hand: none of
// the 16 draws gave the bets played 3 hits, 16 x 0,50 = 8,00 spent.
TEST(MoneyHistoryWalk, AnEditPlaysOnlyFromItsMoment)
{
    Story s;
    PenaRecord p = simple("Enero", "Todos", 6, {{11, 13, 19, 22, 24, 45}});
    s.sync({p}, at(6, 10));
    p.Apuestas[0] = {6, 10, 28, 30, 31, 40};
    const PenaTimeline t = s.sync({p}, at(20, 10));
    ASSERT_EQ(t.versions.size(), 2u);
    EXPECT_FALSE(t.adoptedAt);

    const PricedDraws priced(draws(), amounts());
    const PenaMoney m = money::moneyWalk(priced, p, t, kHalfEuro);
    EXPECT_EQ(m.wonCents, 0);
    EXPECT_EQ(m.spentCents, 800);
    EXPECT_EQ(m.drawsPlayed, 16);
    // Without its history, the bet of now takes the 5 of 07/01.
    EXPECT_EQ(money::moneyWalk(priced, p, 50).wonCents, 150000);
}

// Three bets added on 20/01 cost from 20/01 on: 14 draws x 1 bet + 2 draws x 4 bets = 11,00, not
// 32,00. A "Lunes" peña changed to "Todos" on 20/01 plays 06/01, 13/01, 20/01 and 21/01.
TEST(MoneyHistoryWalk, CountAndDaysChangeFromTheirMoment)
{
    const PricedDraws priced(draws(), amounts());
    {
        Story s;
        PenaRecord p = simple("Más", "Todos", 6, {{11, 13, 19, 22, 24, 45}});
        s.sync({p}, at(6, 9));
        PenaRecord more = simple("Más", "Todos", 6,
                                 {{11, 13, 19, 22, 24, 45},
                                  {1, 2, 3, 4, 5, 7},
                                  {14, 15, 16, 17, 18, 19},
                                  {20, 21, 22, 23, 24, 25}});
        const PenaTimeline t = s.sync({more}, at(20, 12));
        const PenaMoney m = money::moneyWalk(priced, more, t, kHalfEuro);
        EXPECT_EQ(m.spentCents, 1100);
        EXPECT_EQ(money::moneyWalk(priced, more, 50).spentCents, 3200);
    }
    {
        Story s;
        PenaRecord p = simple("Lunes", "Lunes", 6, {{11, 13, 19, 22, 24, 45}});
        s.sync({p}, at(6, 9));
        p.Diasajugar = "Todos";
        const PenaTimeline t = s.sync({p}, at(20, 12));
        const PenaMoney m = money::moneyWalk(priced, p, t, kHalfEuro);
        EXPECT_EQ(m.drawsPlayed, 4);
        EXPECT_EQ(money::moneyWalk(priced, p, 50).drawsPlayed, 16);
    }
}

// A change made after the evening's draw plays from the next draw; changes made while no draw
// was held (typing in the editor) are one change.
TEST(MoneyHistoryWalk, ChangesBetweenTwoDrawsAreOne)
{
    Story s;
    PenaRecord p = simple("Tecleo", "Todos", 6, {{11, 13, 19, 22, 24, 45}});
    s.sync({p}, at(6, 9));
    // After the draw of 06/01 and before that of 07/01: five writes, one per number typed.
    for (int n = 1; n <= 5; ++n) {
        p.Apuestas[0] = {6, 28, 30, 31, 40, static_cast<std::int16_t>(40 + n)};
        s.sync({p}, at(6, 22) + n / 1440.0);
    }
    PenaTimeline t = s.sync({p}, at(6, 23));
    ASSERT_EQ(t.versions.size(), 2u);
    EXPECT_DOUBLE_EQ(t.versions[1].since, at(6, 22) + 1 / 1440.0);
    // 6 28 30 31 40 45 against 07/01 (6 28 30 31 40 46): a 5, played.
    const PricedDraws priced(draws(), amounts());
    EXPECT_EQ(money::moneyWalk(priced, p, t, kHalfEuro).wonCents, 150000);
    // The same change made after the draw of 07/01 misses it.
    Story late;
    PenaRecord q = simple("Tarde", "Todos", 6, {{11, 13, 19, 22, 24, 45}});
    late.sync({q}, at(6, 9));
    q.Apuestas[0] = p.Apuestas[0];
    t = late.sync({q}, at(7, 22));
    EXPECT_EQ(money::moneyWalk(priced, q, t, kHalfEuro).wonCents, 0);
}

// A price change from 0,50 to 1,00 on 15/01 charges the draws from 15/01 on at 1,00: 9 x 0,50 +
// 7 x 1,00 = 11,50 for one bet every day; the first price is the settings' value.
TEST(MoneyHistoryWalk, APriceChangeAppliesFromItsDay)
{
    Story s;
    EXPECT_EQ(s.history.priceTimeline(50).at(at(1, 0)), 50);
    ASSERT_TRUE(s.history.recordPrice(100, 50, at(15, 12)));
    const PriceTimeline prices = s.history.priceTimeline(100);
    EXPECT_EQ(prices.first, 50);
    EXPECT_EQ(prices.at(money::drawMoment(dayCountFromCivil(2025, 1, 14))), 50);
    EXPECT_EQ(prices.at(money::drawMoment(dayCountFromCivil(2025, 1, 15))), 100);
    const PenaRecord p = simple("Precio", "Todos", 6, {{11, 13, 19, 22, 24, 45}});
    const PricedDraws priced(draws(), amounts());
    EXPECT_EQ(money::moneyWalk(priced, p, PenaTimeline{}, prices).spentCents, 1150);
    // Typing 1, 1,2 and 1,25 in the settings window keeps one change: the last.
    ASSERT_TRUE(s.history.recordPrice(120, 100, at(15, 12.1)));
    ASSERT_TRUE(s.history.recordPrice(125, 120, at(15, 12.2)));
    const PriceTimeline typed = s.history.priceTimeline(125);
    ASSERT_EQ(typed.changes.size(), 1u);
    EXPECT_EQ(typed.changes[0].cents, 125);
    EXPECT_EQ(money::moneyWalk(priced, p, PenaTimeline{}, typed).spentCents, 450 + 7 * 125);
}

// A 5 on 20/01, a draw without amounts: nothing won, the draw's price spent, and the prize told
// as pending; three peñas and the same 2 unpriced draws are 2 draws without amounts.
TEST(MoneyHistoryWalk, APrizeOnAnUnpricedDrawIsPending)
{
    const PricedDraws priced(draws(), amounts());
    // 20/01: 1 2 12 33 34 38; 21/01: 7 10 15 17 37 42.
    const PenaRecord five = simple("Cinco", "Todos", 19, {{1, 2, 12, 33, 34, 45}});
    const PenaMoney m = money::moneyWalk(priced, five, 50, true);
    EXPECT_EQ(m.wonCents, 0);
    EXPECT_EQ(m.spentCents, 150);
    EXPECT_EQ(m.pendingBets[5], 1);
    EXPECT_EQ(m.pricedBets[5], 0);
    EXPECT_EQ(m.pendingDraws, std::vector{dayCountFromCivil(2025, 1, 20)});
    EXPECT_EQ(money::pendingText(m.pendingBets),
              "sin contar 1 premio pendiente de importe: 1 de 5");
    std::array<std::int64_t, 8> two{};
    two[5] = 1;
    two[3] = 1;
    EXPECT_EQ(money::pendingText(two),
              "sin contar 2 premios pendientes de importe: 1 de 5, 1 de 3");
    EXPECT_EQ(money::pendingText({}), "");

    const std::vector<PenaMoney> three = {
        m, money::moneyWalk(priced, simple("B", "Todos", 15, {{1, 2, 3, 4, 5, 6}}), 50),
        money::moneyWalk(priced, simple("C", "Todos", 20, {{7, 10, 15, 17, 20, 21}}), 50)};
    const money::MoneyTotals t = money::sumMoney(three);
    EXPECT_EQ(t.drawsWithoutAmount, 2);
    EXPECT_EQ(money::withoutAmountText(t.drawsWithoutAmount), "2 sorteos sin importe");
    EXPECT_EQ(t.pendingBets[5], 1);
    EXPECT_EQ(t.pendingBets[4], 1); // C: 7 10 15 17 on 21/01
    EXPECT_EQ(t.pendingDraws, 2);
}

// Each summary row's hit columns are the prizes of its euros won: a peña whose counters were
// never scrutinized still reads its 5 beside 1.500,00, and a 5 on an unpriced draw is a pending
// prize, not a hit without euros.
TEST(SummaryCsv, HitColumnsAgreeWithTheEuros)
{
    std::vector<PenaRecord> penas = {simple("Cobrado", "Todos", 7, {{6, 28, 30, 31, 40, 10}}),
                                     simple("Pendiente", "Todos", 19, {{1, 2, 12, 33, 34, 45}})};
    penas[1].Premios[5] = 1; // as the scrutiny counted it
    const std::vector<PenaMoney> m = money::moneyOfPenas(penas, draws(), amounts(), 0.5);
    const std::string csv = money::writeSummaryCsv(penas, m);
    EXPECT_NE(
        csv.find("\nCobrado;Sencilla;1;Todos;07/01/2025;15;0;0;1;0;0;1500,00;7,50;1492,50;2;0;"
                 "1500,00\n"),
        std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\nPendiente;Sencilla;1;Todos;19/01/2025;3;0;0;0;0;0;0,00;1,50;-1,50;2;1;"
                       "0,00\n"),
              std::string::npos)
        << csv;
    EXPECT_EQ(
        csv.substr(0, csv.find('\n')),
        "Pe\xF1"
        "a;Tipo;Apuestas;D\xED"
        "as;Creaci\xF3n;Sorteos;Aciertos 3;Aciertos 4;Aciertos 5;Aciertos "
        "5+C;Aciertos 6;Ganado;Gastado;Balance;Sorteos sin importe;Premios pendientes;Premios "
        "netos");
}

// Net of the state's tax: 20 % of what a bet's prize exceeds 40.000,00.
TEST(NetPrize, TwentyPercentOfWhatExceedsFortyThousand)
{
    const std::pair<std::int64_t, std::int64_t> cases[] = {
        {0, 0},
        {400, 400},
        {4000000, 4000000},   // 40.000,00: nothing withheld
        {4000001, 4000001},   // 0,2 cents withheld rounds to nothing
        {4000003, 4000002},   // 0,6 cents rounds to 1
        {6000000, 5600000},   // 60.000,00 -> 56.000,00
        {60000000, 48800000}, // 600.000,00 -> 488.000,00
        {14790926, 12632741}, // 147.909,26: 21.581,85 withheld
    };
    for (const auto& [gross, net] : cases) {
        EXPECT_EQ(money::netPrizeCents(gross), net) << gross;
    }
    // Per winning bet: six 5 + C of 60.000,00 are 6 x 56.000,00, not 360.000,00 taxed at once.
    const PricedDraws priced(draws(), amounts());
    PenaRecord multiple;
    multiple.Nombre = "Siete";
    multiple.Diasajugar = "Todos";
    multiple.Dia1 = dayCountFromCivil(2025, 1, 14);
    multiple.NumApuestas = 501;
    multiple.Apuestas[0] = {9, 28, 36, 41, 47, 49, 18};
    const PenaMoney m = money::moneyWalk(priced, multiple, 50);
    EXPECT_EQ(m.wonCents, 60000000 + 6 * 6000000);
    EXPECT_EQ(m.netCents, 48800000 + 6 * 5600000);
}

// The calls of the windows, in the order a user causes them: start-up, a price change in the
// settings window, an editing session, the deletion of another peña. Every figure the manager and
// the summary show follows, and the generation tells them to show it anew.
TEST(MoneyBook, TheWindowsFiguresFollowEveryChange)
{
    TempDir dir;
    money::MoneyBook book(dir.path());
    ASSERT_TRUE(book.open());
    PenaRecord other = simple("Otra", "Lunes", 6, {{1, 2, 3, 4, 5, 7}});
    PenaRecord p = simple("Enero", "Todos", 6, {{11, 13, 19, 22, 24, 45}});
    ASSERT_TRUE(book.penasChanged(std::vector{other, p}, at(6, 9)));
    const PricedDraws priced(draws(), amounts());

    std::uint64_t seen = book.generation();
    ASSERT_TRUE(book.priceChanged(0.5, 1.0, at(15, 12)));
    EXPECT_NE(book.generation(), seen);
    EXPECT_EQ(book.moneyOf(priced, p, 2, 1.0).spentCents, 9 * 50 + 7 * 100);

    seen = book.generation();
    p.Apuestas[0] = {6, 10, 28, 30, 31, 40};
    ASSERT_TRUE(book.penasChanged(std::vector{other, p}, at(20, 10)));
    EXPECT_NE(book.generation(), seen);
    ASSERT_TRUE(book.penaDeleted(1));
    ASSERT_TRUE(book.penasChanged(std::vector{p}, at(20, 11)));
    const PenaMoney m = book.moneyOf(priced, p, 1, 1.0);
    EXPECT_EQ(m.wonCents, 0);
    const money::MoneyTexts t = money::moneyTexts(m, book.timeline(1));
    EXPECT_EQ(t.ganado, "0,00 €");
    EXPECT_EQ(t.gastado, "11,50 €");
    EXPECT_EQ(t.balance, "-11,50 €");
    EXPECT_EQ(t.sinImporte, "2 sorteos sin importe");
    EXPECT_EQ(t.nota, "");
    EXPECT_EQ(t.reintegro, "El reintegro no se cuenta: el programa no sabe el número del boleto.");
    const std::vector<PenaMoney> all = book.moneyOfAll(std::vector{p}, draws(), amounts(), 1.0);
    EXPECT_EQ(money::moneyTexts(money::sumMoney(all)).gastado, "11,50 €");
}

// --- The database -------------------------------------------------------------------------

// A peña keeps its history when another peña before it is deleted (its record number moves) and
// when it is renamed; a deleted peña's history goes.
TEST(MoneyHistory, APenaKeepsItsHistoryThroughDeletionsAndRenames)
{
    Story s;
    PenaRecord a = simple("Igual", "Todos", 6, {{1, 2, 3, 4, 5, 6}});
    PenaRecord b = simple("Igual", "Todos", 6, {{11, 13, 19, 22, 24, 45}});
    PenaRecord c = simple("Otra", "Lunes", 6, {{7, 8, 9, 10, 11, 12}});
    s.sync({a, b, c}, at(6, 9));
    b.Apuestas[0] = {6, 10, 28, 30, 31, 40};
    s.sync({a, b, c}, at(10, 9));
    // The first peña is deleted and the second renamed: the program tells the deletion.
    ASSERT_TRUE(s.history.removePena(1));
    b.Nombre = "Nueva";
    std::vector<PenaTimeline> t;
    ASSERT_TRUE(s.history.sync(std::vector{b, c}, at(12, 9), &t));
    ASSERT_EQ(t.size(), 2u);
    ASSERT_EQ(t[0].versions.size(), 2u);
    EXPECT_EQ(t[0].versions[0].numbers, (std::vector<std::int16_t>{11, 13, 19, 22, 24, 45}));
    EXPECT_EQ(t[1].versions.size(), 1u);

    // Told or not: a deletion found at the next start (the record gone from the file) is found by
    // the creation dates and bets of the peñas that stayed.
    Story untold;
    untold.sync({a, b, c}, at(6, 9));
    b.Apuestas[0] = {1, 10, 28, 30, 31, 40};
    untold.sync({a, b, c}, at(10, 9));
    ASSERT_TRUE(untold.history.sync(std::vector{b, c}, at(12, 9), &t));
    EXPECT_EQ(t[0].versions.size(), 2u);
    EXPECT_EQ(t[1].versions.size(), 1u);
    EXPECT_FALSE(t[1].adoptedAt);

    // Everything is still there after the program is closed and opened again.
    s.history.close();
    MoneyHistory again(s.dir.path());
    ASSERT_TRUE(again.open());
    ASSERT_TRUE(again.sync(std::vector{b, c}, at(13, 9), &t));
    EXPECT_EQ(t[0].versions.size(), 3u); // b's bet changed again in the meantime
}

// A peña made before its history was kept plays its bets of now and says so.
TEST(MoneyHistory, APenaFromBeforeTheHistoryIsAdopted)
{
    Story s;
    const PenaRecord old = simple("Vieja", "Todos", 6, {{1, 2, 3, 4, 5, 6}});
    PenaRecord today = simple("Nueva", "Todos", 20, {{1, 2, 3, 4, 5, 7}});
    std::vector<PenaTimeline> t;
    ASSERT_TRUE(s.history.sync(std::vector{old, today}, at(20, 11), &t));
    ASSERT_TRUE(t[0].adoptedAt);
    EXPECT_EQ(t[0].versions.at(0).since, 0);
    EXPECT_EQ(money::adoptedNote(t[0]),
              "importes calculados con las apuestas actuales hasta el 20/01/2025");
    EXPECT_FALSE(t[1].adoptedAt);
    EXPECT_EQ(money::adoptedNote(t[1]), "");
}

void writeBytes(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

int userVersion(const std::filesystem::path& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    const int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
}

// An empty database (version 0) is brought to the current schema; one written by a later
// program is refused and left as it is; a file that is not a database is set aside, never over
// an earlier set-aside file, and a new history starts.
TEST(MoneyHistory, SchemaVersionsAndDamagedFiles)
{
    TempDir dir;
    const auto file = dir / MoneyHistory::kFileName;
    writeBytes(file, "");
    {
        MoneyHistory h(dir.path());
        ASSERT_TRUE(h.open());
        EXPECT_TRUE(h.recordPrice(100, 50, at(15, 12)));
    }
    EXPECT_EQ(userVersion(file), MoneyHistory::kSchemaVersion);
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.string().c_str(), &db);
        sqlite3_exec(db, "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        MoneyHistory h(dir.path());
        const money::HistoryResult r = h.open();
        EXPECT_FALSE(r);
        EXPECT_FALSE(h.isOpen());
        EXPECT_EQ(userVersion(file), 99);
        EXPECT_TRUE(std::filesystem::exists(file));
    }
    for (const char* expected : {"kalihistoria.bad", "kalihistoria.bad.2"}) {
        writeBytes(file, std::string(4096, 'x'));
        MoneyHistory h(dir.path());
        const money::HistoryResult r = h.open();
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.setAsideAs, expected);
        EXPECT_EQ(std::filesystem::file_size(dir / expected), 4096u);
        EXPECT_EQ(h.priceTimeline(50).changes.size(), 0u);
    }
}

} // namespace
