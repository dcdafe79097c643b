// The members and payments kept in kalihistoria.db: tied to the peña's identity, refused when
// they break the rules, and a file holding rows no program of ours writes is set aside whole.

#include "domain/calendar.h"
#include "members/memberbook.h"
#include "money/history.h"
#include "tempdir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using kalibet::members::Member;
using kalibet::members::MemberBook;
using kalibet::members::Outcome;
using kalibet::members::Payment;
using kalibet::members::PenaMembers;
using kalibet::money::MoneyHistory;
using kalibet::storage::PenaRecord;
using kalibet::testing::TempDir;

const int kToday = kalibet::domain::dayCountFromCivil(2025, 3, 3);

PenaRecord pena(const char* name, std::int16_t first)
{
    PenaRecord p;
    p.Nombre = name;
    p.Diasajugar = "Todos";
    p.Dia1 = kalibet::domain::dayCountFromCivil(2025, 1, 6);
    p.NumApuestas = 1;
    p.Apuestas[0] = {first, 10, 20, 30, 40, 49};
    return p;
}

Member member(const char* name, std::int64_t shares, int joined = kToday)
{
    Member m;
    m.name = name;
    m.shares = shares;
    m.joined = joined;
    return m;
}

std::vector<std::string> names(MemberBook& book, int position)
{
    PenaMembers m;
    const Outcome o = book.load(position, m);
    EXPECT_TRUE(o) << o.error;
    std::vector<std::string> out;
    for (const Member& one : m.members) {
        out.push_back(one.name);
    }
    return out;
}

void sql(const std::filesystem::path& file, const char* statement)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, statement, nullptr, nullptr, &error);
    const std::string message = error != nullptr ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

std::int64_t count(const std::filesystem::path& file, const char* query)
{
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, query, -1, &st, nullptr);
    const std::int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return n;
}

TEST(MemberBook, MembersFollowTheirPenaThroughRenamesAndTheDeletionOfOthers)
{
    TempDir dir;
    MoneyHistory history(dir.path());
    ASSERT_TRUE(history.open());
    std::vector<PenaRecord> penas = {pena("UNO", 1), pena("DOS", 2), pena("TRES", 3)};
    ASSERT_TRUE(history.sync(penas, kToday + 0.3));
    MemberBook book(history);
    ASSERT_TRUE(book.addMember(3, member("Carmen", 3)));
    ASSERT_TRUE(book.addMember(3, member("Ana", 1, kToday - 10)));
    ASSERT_TRUE(book.addMember(2, member("Blas", 2)));
    // By the day they joined.
    EXPECT_EQ(names(book, 3), (std::vector<std::string>{"Ana", "Carmen"}));

    // The first peña goes: TRES is now the second record and keeps its members.
    ASSERT_TRUE(history.removePena(1));
    penas.erase(penas.begin());
    EXPECT_EQ(names(book, 2), (std::vector<std::string>{"Ana", "Carmen"}));
    EXPECT_EQ(names(book, 1), (std::vector<std::string>{"Blas"}));

    // Renamed, it is the same peña.
    penas[1].Nombre = "TRES Y PICO";
    ASSERT_TRUE(history.sync(penas, kToday + 0.4));
    EXPECT_EQ(names(book, 2), (std::vector<std::string>{"Ana", "Carmen"}));

    // Deleted from the file (the history forgets it), its members and payments go with it.
    PenaMembers dos;
    ASSERT_TRUE(book.load(1, dos));
    Payment paid;
    paid.memberId = dos.members.at(0).id;
    paid.date = kToday;
    paid.cents = 1000;
    ASSERT_TRUE(book.addPayment(1, paid));
    penas.erase(penas.begin());
    ASSERT_TRUE(history.sync(penas, kToday + 0.5));
    EXPECT_EQ(names(book, 1), (std::vector<std::string>{"Ana", "Carmen"}));
    history.close();
    EXPECT_EQ(count(dir / MoneyHistory::kFileName, "SELECT count(*) FROM member"), 2);
    EXPECT_EQ(count(dir / MoneyHistory::kFileName, "SELECT count(*) FROM payment"), 0);
}

TEST(MemberBook, ChangesAndTheirRefusals)
{
    TempDir dir;
    MoneyHistory history(dir.path());
    ASSERT_TRUE(history.open());
    ASSERT_TRUE(history.sync(std::vector<PenaRecord>{pena("UNO", 1), pena("DOS", 2)}, kToday));
    MemberBook book(history);
    const Outcome ana = book.addMember(1, member("  Ana ", 1));
    ASSERT_TRUE(ana);
    ASSERT_TRUE(book.addMember(2, member("Pepe", 1)));

    struct Refused
    {
        const char* what;
        Member member;
        const char* error;
    };
    const Refused refused[] = {
        {"empty name", member("   ", 1), "falta el nombre del socio"},
        {"41 characters", member(std::string(41, 'a').c_str(), 1),
         "el nombre tiene más de 40 caracteres"},
        {"a character the peña file cannot hold", member("Ana ✓", 1),
         "el nombre no puede llevar «✓»"},
        {"no shares", member("Blas", 0),
         "las participaciones deben ser un número entero de 1 a 9999"},
        {"too many shares", member("Blas", 10000),
         "las participaciones deben ser un número entero de 1 a 9999"},
        {"a name twice, whatever the case", member("ANA", 2),
         "la peña ya tiene un socio llamado «Ana»"},
        {"left before joining",
         [] {
             Member m = member("Blas", 1);
             m.left = kToday - 1;
             return m;
         }(),
         "no puede dejar la peña antes del día en que entró"},
    };
    for (const Refused& r : refused) {
        const Outcome o = book.addMember(1, r.member);
        EXPECT_FALSE(o) << r.what;
        EXPECT_EQ(o.error, r.error) << r.what;
    }
    EXPECT_FALSE(book.addMember(3, member("Blas", 1))) << "no third peña";
    // The same name in another peña is another person.
    EXPECT_TRUE(book.addMember(1, member("Pepe", 1)));
    EXPECT_EQ(names(book, 1), (std::vector<std::string>{"Ana", "Pepe"}));

    // Renamed, more shares, a note; then he leaves and keeps his past.
    PenaMembers now;
    ASSERT_TRUE(book.load(1, now));
    Member changed = now.members[0];
    changed.name = "Ana María";
    changed.shares = 4;
    changed.note = "paga en Navidad";
    ASSERT_TRUE(book.updateMember(1, changed));
    changed.name = "Pepe"; // the other member's name
    EXPECT_FALSE(book.updateMember(1, changed));
    ASSERT_TRUE(book.removeMember(1, changed.id, kToday + 30));
    ASSERT_TRUE(book.load(1, now));
    EXPECT_EQ(now.members[0].name, "Ana María");
    EXPECT_EQ(now.members[0].shares, 4);
    EXPECT_EQ(now.members[0].note, "paga en Navidad");
    EXPECT_EQ(now.members[0].left, kToday + 30);
    // A member of another peña is not this one's.
    EXPECT_FALSE(book.updateMember(2, now.members[0]));

    // Payments: kept by date; an amount of 0 or another peña's member refused; one removed.
    Payment p;
    p.memberId = ana.id;
    p.date = kToday + 2;
    p.cents = 1250;
    p.concepto = "enero";
    const Outcome first = book.addPayment(1, p);
    ASSERT_TRUE(first);
    p.date = kToday;
    p.cents = -300;
    p.concepto = "devolución";
    ASSERT_TRUE(book.addPayment(1, p));
    p.cents = 0;
    EXPECT_FALSE(book.addPayment(1, p));
    p.cents = 500;
    EXPECT_FALSE(book.addPayment(2, p)) << "Ana is not a member of DOS";
    ASSERT_TRUE(book.load(1, now));
    ASSERT_EQ(now.payments.size(), 2u);
    EXPECT_EQ(now.payments[0].cents, -300);
    EXPECT_EQ(now.payments[0].concepto, "devolución");
    EXPECT_EQ(now.payments[1].cents, 1250);
    EXPECT_FALSE(book.removePayment(2, first.id)) << "not DOS's payment";
    ASSERT_TRUE(book.removePayment(1, first.id));
    ASSERT_TRUE(book.load(1, now));
    EXPECT_EQ(now.payments.size(), 1u);
}

TEST(MemberBook, AddingSeveralIsAllOrNothing)
{
    TempDir dir;
    MoneyHistory history(dir.path());
    ASSERT_TRUE(history.open());
    ASSERT_TRUE(history.sync(std::vector<PenaRecord>{pena("UNO", 1)}, kToday));
    MemberBook book(history);
    const std::vector<std::pair<int, Member>> adds = {
        {1, member("Ana", 1)}, {1, member("Blas", 2)}, {1, member("ana", 3)}};
    EXPECT_FALSE(book.addMembers(adds));
    EXPECT_TRUE(names(book, 1).empty());
}

TEST(MemberBook, AHistoryOfTheFirstSchemaKeepsItsPenasAndTakesMembers)
{
    TempDir dir;
    const auto file = dir / MoneyHistory::kFileName;
    // The history as the first schema wrote it: one peña, one version, one price.
    sql(file, "CREATE TABLE pena (id INTEGER PRIMARY KEY AUTOINCREMENT,"
              " position INTEGER NOT NULL, name TEXT NOT NULL, dia1 REAL NOT NULL,"
              " adopted_at REAL);"
              "CREATE TABLE pena_version (pena_id INTEGER NOT NULL"
              " REFERENCES pena(id) ON DELETE CASCADE, since REAL NOT NULL,"
              " num_apuestas INTEGER NOT NULL, diasajugar TEXT NOT NULL, bets BLOB NOT NULL,"
              " PRIMARY KEY (pena_id, since));"
              "CREATE TABLE price_change (since REAL PRIMARY KEY, cents INTEGER NOT NULL);"
              "INSERT INTO pena VALUES (7, 1, 'UNO', 45663, 45700.5);"
              "INSERT INTO pena_version VALUES (7, 0, 1, 'Todos',"
              " x'01000a0014001e0028003100');"
              "INSERT INTO price_change VALUES (0, 50);"
              "PRAGMA user_version = 1;");
    MoneyHistory history(dir.path());
    const auto opened = history.open();
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_TRUE(opened.setAsideAs.empty());
    EXPECT_EQ(history.penaId(1), 7);
    std::vector<kalibet::money::PenaTimeline> t;
    ASSERT_TRUE(history.sync(std::vector<PenaRecord>{pena("UNO", 1)}, kToday, &t));
    EXPECT_EQ(history.penaId(1), 7) << "the same peña, not a new one";
    EXPECT_EQ(t.at(0).versions.size(), 1u);
    MemberBook book(history);
    ASSERT_TRUE(book.addMember(1, member("Ana", 1)));
    history.close();
    EXPECT_EQ(count(file, "PRAGMA user_version"), MoneyHistory::kSchemaVersion);
    EXPECT_EQ(count(file, "SELECT count(*) FROM price_change"), 1);
}

TEST(MemberBook, RowsNoProgramOfOursWritesSetTheFileAside)
{
    // Written by hand past the database's own rules (a tool that ignores them): a control
    // character in a name, a member who left before he joined, a payment of 0, a name twice.
    const char* tampered[] = {
        "INSERT INTO member (pena_id, name, shares, joined) VALUES (1, 'Ev' || char(1) || 'a',"
        " 1, 45700)",
        "INSERT INTO member (pena_id, name, shares, joined, left_on) VALUES (1, 'Eva', 1, 45700,"
        " 45600)",
        "INSERT INTO payment (member_id, day, cents) VALUES (1, 45700, 0)",
        "INSERT INTO member (pena_id, name, shares, joined) VALUES (1, 'ANA', 1, 45700)",
        "UPDATE member SET shares = 'dos'",
    };
    for (const char* change : tampered) {
        TempDir dir;
        const auto file = dir / MoneyHistory::kFileName;
        {
            MoneyHistory history(dir.path());
            ASSERT_TRUE(history.open());
            ASSERT_TRUE(history.sync(std::vector<PenaRecord>{pena("UNO", 1)}, kToday));
            MemberBook book(history);
            ASSERT_TRUE(book.addMember(1, member("Ana", 1)));
        }
        const std::string withoutChecks =
            std::string("PRAGMA ignore_check_constraints = ON; DROP INDEX IF EXISTS x;") + change;
        sql(file, withoutChecks.c_str());
        const auto before = std::filesystem::file_size(file);
        MoneyHistory history(dir.path());
        const auto opened = history.open();
        ASSERT_TRUE(opened) << change;
        std::string asideAs = opened.setAsideAs;
        if (asideAs.empty()) {
            // The database reads as sound: the members' reader finds the row and sets it aside.
            ASSERT_TRUE(history.sync(std::vector<PenaRecord>{pena("UNO", 1)}, kToday));
            MemberBook book(history);
            PenaMembers read;
            read.members.push_back(member("stale", 1));
            const Outcome o = book.load(1, read);
            EXPECT_TRUE(o) << change << ": " << o.error;
            asideAs = o.setAsideAs;
            EXPECT_TRUE(read.members.empty()) << change << ": nothing half-read";
            EXPECT_EQ(kalibet::members::membersMessage(o).title, "Socios");
            EXPECT_NE(kalibet::members::membersMessage(o).text.find("kalihistoria.bad"),
                      std::string::npos);
        }
        EXPECT_EQ(asideAs, "kalihistoria.bad") << change;
        EXPECT_EQ(std::filesystem::file_size(dir / "kalihistoria.bad"), before) << change;
        // A new history goes on: the peña is adopted again, without members.
        ASSERT_TRUE(history.isOpen()) << change;
        ASSERT_TRUE(history.sync(std::vector<PenaRecord>{pena("UNO", 1)}, kToday));
        MemberBook book(history);
        EXPECT_TRUE(names(book, 1).empty()) << change;
        EXPECT_TRUE(book.addMember(1, member("Ana", 1))) << change;
    }
}

} // namespace
