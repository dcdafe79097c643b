/*
 * Tests how peñas are put together and stored, from the plain rules (list entries, names, random
 * numbers, reduction tables, bet lines) up to the writing of the data file and the editor that
 * uses it all. The rules are called directly with values in and values out, while the file tests
 * work in a temporary folder and compare its bytes. The two tests of a refused save run the editor
 * in a child process, so that the lowered privileges or the limit on file size do not reach the
 * test program. The child reports by exit code, and the parent then checks that the data file is
 * the same as before.
 */
#include "childprocess.h"
#include "creation/chooser.h"
#include "creation/editor.h"
#include "creation/editormessages.h"
#include "creation/namerule.h"
#include "creation/penawriter.h"
#include "creation/randombet.h"
#include "domain/clock.h"
#include "session/session.h"
#include "storage/penafile.h"
#include "tempdir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace creation = kalibet::creation;
namespace domain = kalibet::domain;
namespace session = kalibet::session;
namespace storage = kalibet::storage;
namespace kt = kalibet::testing;

namespace {

// Three tables: two good ones and one whose first line is not a number.
constexpr std::string_view kTables = "7\r\n5 aciertos con 3\r\n3\r\n010203040506\r\n"
                                     "010203040507\r\n 1 2 3 4 6 7\r\n"
                                     "10\r\n4 si 6 en 10\r\n1\r\n0102030405 6\r\n"
                                     "x\r\nsin garantía\r\n0\r\n";

TEST(Chooser, MultipleListFollowsTheKindCodes)
{
    // The codes do not follow the count of numbers: 5 numbers has code 3. The bets are the ways to
    // take 6 numbers, so 8 give 28 and 10 give 210. With 5 numbers the sixth can be any of the
    // other 44 of the 49, hence 44 bets.
    const std::vector<creation::ChooserEntry> expected = {
        {"7 números (7 apuestas)", 1},    {"8 números (28 apuestas)", 2},
        {"5 números (44 apuestas)", 3},   {"9 números (84 apuestas)", 4},
        {"10 números (210 apuestas)", 5}, {"11 números (462 apuestas)", 6}};
    EXPECT_EQ(creation::multipleEntries(), expected);
    // The count of numbers of each entry is the count the editor asks for.
    for (const creation::ChooserEntry& e : creation::multipleEntries()) {
        // Ties the two functions together: for code 3 numbersPerBet gives 5, and the text up to "
        // (" is "5 números".
        EXPECT_EQ(std::to_string(creation::numbersPerBet(e.value)) + " números",
                  e.text.substr(0, e.text.find(" (")));
    }
}

TEST(Chooser, ReductionListHasOneEntryPerTableInFileOrder)
{
    kt::TempDir dir;
    dir.write("tablas.bin", kTables);
    // The text comes from the three header lines of each table: "7", "5 aciertos con 3" and "3"
    // give 7 numbers, 5 hits and 3 bets. The value is the table's place in the file, counted from
    // 0.
    const std::vector<creation::ChooserEntry> expected = {
        {"7 números al 5, 3 apuestas.", 0},
        {"10 números al 4, 1 apuestas.", 1},
        {"0 números al 0, 0 apuestas.", 2}}; // a damaged header shows zeros, unjudged
    EXPECT_EQ(creation::reductionEntries(dir / "tablas.bin"), expected);
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(creation::reductionEntries(dir / "missing.bin").empty());
}

TEST(Chooser, NumbersPerBetAndPlayDays)
{
    // Indexed by the type code; code 0 is the simple bet of 6 numbers.
    const int expected[] = {6, 7, 8, 5, 9, 10, 11};
    for (int type = 0; type <= 6; ++type) {
        EXPECT_EQ(creation::numbersPerBet(type), expected[type]) << type;
    }
    // Type 7 takes its count from the second argument, and an unknown type such as 8 gives 0.
    EXPECT_EQ(creation::numbersPerBet(7, 14), 14);
    EXPECT_EQ(creation::numbersPerBet(8), 0);
    EXPECT_EQ(creation::editTypeOf(503), 3);
    EXPECT_EQ(creation::editTypeOf(12), 0);
    // Trailing blanks do not count. A text that is none of the known days gives -1.
    EXPECT_EQ(creation::playDayOption("Todos          "), 2);
    EXPECT_EQ(creation::playDayOption("Miércoles"), 3);
    EXPECT_EQ(creation::playDayOption("Viernes"), 4);
    EXPECT_EQ(creation::playDayOption("Jueves"), 5);
    EXPECT_EQ(creation::playDayOption("Festivos"), -1);
}

TEST(NameRule, UpperCaseStoredCharactersAndLength)
{
    struct Case
    {
        std::string typed;
        std::string text;
        bool accepted;
        std::string messageText; // empty: no message
    };
    // Taken from the function so that the cases check which message is given; its wording is
    // checked once, after the loop.
    const std::string tooLong = creation::nameTooLongMessage().text;
    // Three outcomes are covered. A good name is stored in upper case. One over 20 characters is
    // replaced by "AYYYYYY!!" and still counts as accepted, though with a message. One with a
    // character that cannot be stored is refused, and the earlier name "PREVIA" stays. The last
    // case ends in the first byte of a two-byte UTF-8 character, and the message gets that lone
    // byte.
    const Case cases[] = {
        {"peña del bar", "PEÑA DEL BAR", true, ""},
        {"àéíóúüç œ š ž ÿ", "ÀÉÍÓÚÜÇ Œ Š Ž Ÿ", true, ""},
        {"ß 1-2 €", "ß 1-2 €", true, ""}, // no upper case in the code page: kept as typed
        {"abcdefghijklmnopqrst", "ABCDEFGHIJKLMNOPQRST", true, ""},
        {"abcdefghijklmnopqrstu", "AYYYYYY!!", true, tooLong},
        {"ñññññññññññññññññññññ", "AYYYYYY!!", true, tooLong}, // characters, not bytes
        {"peña Ω", "PREVIA", false, creation::nameCharacterMessage("Ω").text},
        {"peña 😀", "PREVIA", false, creation::nameCharacterMessage("😀").text},
        {"a\tb", "PREVIA", false, creation::nameCharacterMessage("\\x09").text},
        {std::string("a\xC3", 2), "PREVIA", false,
         creation::nameCharacterMessage(std::string("\xC3", 1)).text},
    };
    for (const Case& c : cases) {
        // Every case starts from the same earlier name, so a refusal can be told from an empty
        // result.
        const creation::NameEdit edit = creation::editName("PREVIA", c.typed);
        EXPECT_EQ(edit.text, c.text) << c.typed;
        EXPECT_EQ(edit.accepted, c.accepted) << c.typed;
        EXPECT_EQ(edit.message ? edit.message->text : std::string(), c.messageText) << c.typed;
    }
    EXPECT_EQ(creation::nameTooLongMessage(),
              (session::Message{"¡¡¡El nombre no puede tener más de 20 letras!!!", "Error",
                                session::Icon::Warning}));
    // A refused name never reaches the file as '?'.
    EXPECT_EQ(creation::firstUnstorableCharacter("LA PEÑA Ω"), "Ω");
    // A question mark that was really typed can be stored, so it must not be taken for a replaced
    // character.
    EXPECT_EQ(creation::firstUnstorableCharacter("LA PEÑA ?"), "");
}

TEST(EditorMessages, TheRuleOfAMultipleReadsTheSameInBothRefusals)
{
    EXPECT_EQ(creation::multipleFullMessage(),
              (session::Message{"¡¡ Oficialmente sólo se admite una combinación por boleto cuando "
                                "juegas a múltiples !! ",
                                "Error", session::Icon::Information}));
    // The sentence of the first message comes back here whole, trailing blank included, after its
    // own opening. A change to the rule's wording has to reach both.
    EXPECT_EQ(creation::multipleAddMessage(),
              (session::Message{"No puedes añadir más apuestas. ¡¡ Oficialmente sólo se admite "
                                "una combinación por boleto cuando juegas a múltiples !! ",
                                "Error", session::Icon::Information}));
}

TEST(RandomBet, NumbersRoundHalvesToEvenWithinOneTo49)
{
    struct Case
    {
        double r;
        int n;
    };
    // The cases follow 1 + 48 r, rounded to the nearest whole number with halves going to the even
    // one. So 2.5 / 48 gives 3.5 and then 4, while 1.5 / 48 gives 2.5 and then 2. A rounding that
    // sends halves up would give 3 there.
    const Case cases[] = {{0.0, 1},        {0.5 / 48, 2}, // 1.5 goes to 2
                          {1.5 / 48, 2},                  // 2.5 goes to 2
                          {2.5 / 48, 4},                  // 3.5 goes to 4
                          {0.49 / 48, 1},                 // 1.49
                          {47.5 / 48, 48},                // 48.5 goes to 48
                          {0.999999, 49}};
    for (const Case& c : cases) {
        EXPECT_EQ(creation::randomNumber(c.r), c.n) << c.r;
    }
}

TEST(RandomBet, DifferentNumbersAndRepeatableFromASeed)
{
    // 49 is the limit case: with no repeats allowed, the bet must hold every number from 1 to 49.
    // Both generators are made anew for each count, so they start level.
    for (int count : {5, 6, 11, 20, 49}) {
        creation::RandomNumbers a(42);
        creation::RandomNumbers b(42);
        const auto bet = creation::randomBet(a, count);
        EXPECT_EQ(bet, creation::randomBet(b, count));
        ASSERT_EQ(bet.size(), static_cast<std::size_t>(count));
        // A set drops repeats, so equal sizes mean that all the numbers differ.
        EXPECT_EQ(std::set<std::int16_t>(bet.begin(), bet.end()).size(), bet.size());
        for (const std::int16_t n : bet) {
            EXPECT_TRUE(n >= 1 && n <= 49);
        }
    }
    creation::RandomNumbers a(1);
    creation::RandomNumbers b(2);
    EXPECT_NE(creation::randomBet(a, 6), creation::randomBet(b, 6));
}

// Builds a table whose header agrees with its bets, so that a test can spoil one thing at a time.
// The ordinal counts from 0.
storage::ReductionTable table(int n, std::vector<std::array<int, 6>> bets, int ordinal = 0)
{
    storage::ReductionTable t;
    t.header.numberCount = n;
    t.header.guaranteedHits = 4;
    // Read before the bets are moved away below; afterwards the size would no longer be theirs.
    t.header.betCount = static_cast<int>(bets.size());
    t.header.tableOrdinal = ordinal;
    t.bets = std::move(bets);
    return t;
}

TEST(ExpandOverChosen, MapsPositionsAndRefusesWhatAPenaCannotHold)
{
    const std::vector<std::int16_t> chosen = {3, 8, 15, 22, 30, 41, 47};
    const auto good =
        creation::expandOverChosen(table(7, {{1, 2, 3, 4, 5, 6}, {7, 2, 3, 4, 5, 6}}), chosen);
    ASSERT_TRUE(good.has_value());
    // Positions count from 1: position 1 is 3 and position 7 is 47. The second bet starts with 47,
    // so the order of the table is kept and nothing is sorted.
    EXPECT_EQ(*good, (std::vector<std::array<std::int16_t, 6>>{{3, 8, 15, 22, 30, 41},
                                                               {47, 8, 15, 22, 30, 41}}));

    struct Case
    {
        const char* what;
        storage::ReductionTable t;
        std::vector<std::int16_t> chosen;
    };
    std::vector<std::array<int, 6>> many(206, {1, 2, 3, 4, 5, 6});
    std::vector<std::int16_t> twentyOne;
    for (std::int16_t i = 1; i <= 21; ++i) {
        twentyOne.push_back(i);
    }
    // Each case breaks one rule and respects the others. The 21 numbers, for instance, come with a
    // table made for 21, so only their count can be the reason for the refusal.
    const Case refused[] = {
        {"repeated position", table(7, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 1}}), chosen},
        {"repeated chosen number", table(7, {{1, 2, 3, 4, 5, 6}}), {3, 3, 15, 22, 30, 41, 47}},
        {"206 bets", table(7, many), chosen},
        {"21 numbers", table(21, {{1, 2, 3, 4, 5, 6}}), twentyOne},
        {"position outside", table(7, {{1, 2, 3, 4, 5, 8}}), chosen},
        {"too few chosen", table(7, {{1, 2, 3, 4, 5, 6}}), {3, 8, 15, 22, 30, 41}},
        {"no bets", table(7, {}), chosen},
    };
    for (const Case& c : refused) {
        const auto r = creation::expandOverChosen(c.t, c.chosen);
        EXPECT_FALSE(r.has_value()) << c.what;
        if (!r) {
            // The message counts tables from 1, so the default ordinal 0 is reported as number 1.
            // The error is read only after a refusal, as a good result has none.
            EXPECT_NE(r.error().find("La tabla reducida número 1"), std::string::npos) << c.what;
        }
    }
}

TEST(BetLine, AscendingWithASpaceBeforeSmallNumbers)
{
    const std::vector<std::int16_t> bet = {41, 5, 23, 12, 49, 34};
    // The bet is given unsorted and comes out in ascending order, each number two characters wide:
    // 5 is written " 5". The next check shows that a bet of 7 numbers works too.
    EXPECT_EQ(creation::betLine(bet), " 5-12-23-34-41-49");
    EXPECT_EQ(creation::betLine(std::vector<std::int16_t>{1, 2, 3, 4, 5, 10, 11}),
              " 1- 2- 3- 4- 5-10-11");
}

TEST(PenaWriter, AppendAndReplaceKeepTheOtherRecordsByteForByte)
{
    kt::TempDir dir;
    storage::PenaRecord a;
    a.Nombre = "A";
    a.NumApuestas = 1;
    a.Diasajugar = "Lunes";
    std::vector<std::uint8_t> bytes = storage::encodePena(a);
    // A creation date with a time of day: the decoder drops it, the rewrite must not.
    const double odd = 46000.75;
    // Written straight into the encoded bytes, because encoding a record would not produce this
    // value. If the writer decoded and encoded the old records again, the .75 would be lost and
    // the comparison below would fail.
    std::memcpy(bytes.data() + 8291, &odd, 8);
    bytes.push_back(0x55); // a stray byte after the last whole record
    dir.write("kaliapu.dat", bytes);
    storage::PenaFile file(dir.path());
    ASSERT_TRUE(file.open());

    storage::PenaRecord b = a;
    b.Nombre = "B";
    int n = 0;
    ASSERT_TRUE(creation::appendPena(file, b, n));
    // The new record's number, counted from 1.
    EXPECT_EQ(n, 2);
    // The stray byte is left out: the new record must start right after the last whole one, or it
    // and those after it would be read out of step.
    std::vector<std::uint8_t> expected(bytes.begin(), bytes.end() - 1);
    const auto encodedB = storage::encodePena(b);
    expected.insert(expected.end(), encodedB.begin(), encodedB.end());
    EXPECT_EQ(dir.read("kaliapu.dat"), expected);
    EXPECT_EQ(file.count(), 2); // the handle follows the new file

    storage::PenaRecord c = a;
    c.Nombre = "C";
    ASSERT_TRUE(creation::replacePena(file, c, 2));
    const auto encodedC = storage::encodePena(c);
    // Record 2 starts one record size into the file. The first record, odd date included, must
    // stay as it was.
    std::copy(encodedC.begin(), encodedC.end(), expected.begin() + storage::PenaRecord::kSize);
    EXPECT_EQ(dir.read("kaliapu.dat"), expected);
    // With two records there is no third to replace; the call must fail and not append one.
    EXPECT_FALSE(creation::replacePena(file, c, 3));
    EXPECT_FALSE(dir.exists("kaliapu.tmp"));
}

/// A session over a folder with one simple peña of two bets, opened as the program does.
struct EditorFolder
{
    EditorFolder()
    {
        // Both files are written before a test makes its session, which then finds them in place
        // when it opens the data files.
        dir.write("tablas.bin", kTables);
        storage::PenaRecord p;
        p.Nombre = "PRIMERA";
        p.Diasajugar = "Todos";
        p.NumApuestas = 2;
        p.Dia1 = 46000;
        p.Apuestas[0] = {1, 2, 3, 4, 5, 6};
        p.Apuestas[1] = {7, 8, 9, 10, 11, 12};
        dir.write("kaliapu.dat", storage::encodePena(p));
    }
    kt::TempDir dir;
    // A fixed date, so that the results do not depend on the day of the run.
    domain::FixedClock clock{46010};
};

#ifndef _WIN32
/// A new peña of one bet (cells 10 to 15) named "nueva", saved: what the save answered, or
/// nothing when the editor refused to open.
std::optional<creation::Outcome> saveNewPena(creation::Editor& editor)
{
    // open() answers with something only when it refuses, so an empty answer is the good one.
    if (editor.open()) {
        return std::nullopt;
    }
    // Six cells make one whole bet, which the callers then expect to find still entered after the
    // refused save.
    for (int cell : {10, 11, 12, 13, 14, 15}) {
        (void)editor.clickCell(cell);
    }
    (void)editor.nameChanged("nueva");
    return editor.grabar();
}
#endif

TEST(Editor, ReadOnlyFolderShowsThePermissionMessageAndKeepsFileAndBets)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    EditorFolder folder;
    const auto before = folder.dir.read("kaliapu.dat");
    ::chmod(folder.dir.path().c_str(), 0555);
    ::chmod((folder.dir / "kaliapu.dat").c_str(), 0444);
    // The permission bits set above do not stop an administrator account, so the child gives up
    // its privileges first. Each step returns its own code, from 2 to 5, which tells in the parent
    // how far it got.
    const auto result = kt::runInChild(
        [&] {
            session::Session s(folder.dir.path(), folder.clock);
            s.openDataFiles();
            creation::RandomNumbers random(7);
            // A new peña: the save is refused, the stored bet stays in the window.
            creation::Editor create(s, random);
            const std::optional<creation::Outcome> saved = saveNewPena(create);
            if (!saved) {
                return 2;
            }
            // The save must fail with just the permission message and leave the entered bet in the
            // editor, so that the user can try again.
            if (saved->written || saved->messages != std::vector{session::permissionMessage()} ||
                create.betsEntered() != 1 || create.betLines().size() != 1) {
                return 3;
            }
            // Editing: a new play day is refused and the window goes back to the stored one.
            s.editingPena = 1;
            // The peña to edit is chosen in the session before the editor is made.
            s.selectedPena = 1;
            creation::Editor edit(s, random);
            if (edit.open()) {
                return 4;
            }
            const creation::Outcome day = edit.selectDay(0);
            if (day.written || day.messages != std::vector{session::permissionMessage()} ||
                edit.dayOption() != 2) {
                return 5;
            }
            return 0;
        },
        {.fileSizeLimit = std::nullopt, .ignoreFileSizeSignal = false, .dropPrivileges = true});
    ::chmod(folder.dir.path().c_str(), 0755);
    // The exit code means something only if the child ended by itself and was not stopped by a
    // signal.
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(folder.dir.read("kaliapu.dat"), before);
#endif
}

TEST(Editor, FullDiskLeavesTheFileWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << kt::kPosixOnly;
#else
    EditorFolder folder;
    const auto before = folder.dir.read("kaliapu.dat");
    // A write beyond the size limit normally ends the process with a signal. With that signal
    // ignored the write fails with an error instead, and the editor has to deal with it as with a
    // full disk.
    const auto result = kt::runInChild(
        [&] {
            session::Session s(folder.dir.path(), folder.clock);
            s.openDataFiles();
            creation::RandomNumbers random(7);
            creation::Editor create(s, random);
            const std::optional<creation::Outcome> saved = saveNewPena(create);
            if (!saved) {
                return 2;
            }
            // Code 1 means that the save gave the wrong answer, and 2 that the editor did not
            // open.
            return !saved->written && saved->messages.size() == 1 &&
                           saved->messages[0].title == "Error de escritura" &&
                           create.betsEntered() == 1
                       ? 0
                       : 1;
        },
        // The rewrite needs two records' room; one is all the disk has left.
        {.fileSizeLimit = static_cast<off_t>(storage::PenaRecord::kSize + 100),
         .ignoreFileSizeSignal = true,
         .dropPrivileges = false});
    ASSERT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(folder.dir.read("kaliapu.dat"), before);
    // The unfinished copy must be removed as well, not just kept apart from the data file.
    EXPECT_FALSE(folder.dir.exists("kaliapu.tmp"));
#endif
}

} // namespace
