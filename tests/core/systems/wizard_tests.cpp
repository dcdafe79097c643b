/*
 * Follows the wizard from an amount of chosen numbers to a finished hand-off, using small
 * tablas.bin files in a temporary directory and, at the end, the catalogue shipped with the
 * sources. The catalogue, the guarantee panel and the factorial helpers are tested alone first,
 * then through WizardState. There prepareStep3 fills the state, showGuarantee records a choice in
 * it, and createFromWizard reads both and resets the state once it hands off, so the order of
 * calls inside a wizard test matters.
 */
#include "storage/reductiontables.h"
#include "systems/wizard.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace systems = kalibet::systems;
namespace storage = kalibet::storage;
using kalibet::testing::TempDir;

namespace {

/// A block of tablas.bin with `bets` copies of one bet line.
std::string block(int n, const std::string& guarantee, int bets)
{
    // Three header lines (amount of numbers, guarantee text, amount of bets) come before the bets,
    // and each line ends in CR LF.
    std::string b = std::to_string(n) + "\r\n" + guarantee + "\r\n" + std::to_string(bets) + "\r\n";
    for (int i = 0; i < bets; ++i) {
        // Two digits make one position, here 1 to 6. Repeating one bet cannot honour a guarantee
        // such as 5 hits on 10 numbers, so these tests count on the catalogue listing a table
        // without checking its guarantee.
        b += "010203040506\r\n";
    }
    return b;
}

/// Tables for 7, 7, 10 (14 bets) and 20 numbers.
struct Tables
{
    Tables()
    {
        // Ordinals run from 0 over all the blocks: 0 and 1 are the tables for 7, 2 is the one for
        // 10, 3 the one for 20. A block inserted earlier would shift the ordinals expected below,
        // and the outer blocks set the range of 7 to 20.
        dir.write("tablas.bin", block(7, "5 aciertos con 1", 1) + block(7, "4 aciertos con 1", 1) +
                                    block(10, "5 aciertos con 14", 14) +
                                    block(20, "3 aciertos con 10", 10));
    }
    std::filesystem::path file() const { return dir / "tablas.bin"; }
    TempDir dir;
};

} // namespace

TEST(Catalogue, EntriesOrdinalsAndRange)
{
    const Tables t;
    const systems::Catalogue seven = systems::buildReducedCatalogue(t.file(), 7);
    ASSERT_EQ(seven.entries.size(), 2U);
    EXPECT_EQ(seven.entries[0].text, "7 números al 5, 1 apuestas.");
    EXPECT_EQ(seven.entries[1].text, "7 números al 4, 1 apuestas.");
    EXPECT_EQ(seven.entries[1].header.tableOrdinal, 1);
    EXPECT_EQ(seven.listText, "Tablas disponibles");
    EXPECT_EQ(seven.rangeHint, "(Para crear reducidas, se han de elegir entre 7 y 20 números)");
    const systems::Catalogue ten = systems::buildReducedCatalogue(t.file(), 10);
    ASSERT_EQ(ten.entries.size(), 1U);
    EXPECT_EQ(ten.entries[0].text, "10 números al 5, 14 apuestas.");
    // The only entry listed for 10 is table 2 of the file: the index in the list and the ordinal
    // in the file are different numbers.
    EXPECT_EQ(ten.entries[0].header.tableOrdinal, 2);
    // An amount without tables is no error. The list text says so, while the range hint still
    // describes the whole file and so equals the one for 7.
    for (const int n : {0, 8, 49}) {
        const systems::Catalogue none = systems::buildReducedCatalogue(t.file(), n);
        EXPECT_TRUE(none.entries.empty());
        EXPECT_EQ(none.listText, "No hay tablas reducidas de " + std::to_string(n) + " nºs.");
        EXPECT_EQ(none.rangeHint, seven.rangeHint);
    }
}

TEST(Catalogue, AtMostFiftyOneTablesAndAMissingFile)
{
    TempDir dir;
    std::string text;
    // Sixty tables overrun the limit. The first 51 are kept, with ordinals 0 to 50, and the last
    // nine are left out.
    for (int i = 0; i < 60; ++i) {
        text += block(8, "4 aciertos con 1", 1);
    }
    dir.write("tablas.bin", text);
    const systems::Catalogue c = systems::buildReducedCatalogue(dir / "tablas.bin", 8);
    ASSERT_EQ(c.entries.size(), 51U);
    EXPECT_EQ(c.entries.back().header.tableOrdinal, 50);

    // A path that does not exist and, below, a file of zero bytes both report through rangeHint,
    // the field that otherwise gives the range.
    const systems::Catalogue missing = systems::buildReducedCatalogue(dir / "nada.bin", 8);
    EXPECT_TRUE(missing.entries.empty());
    EXPECT_EQ(missing.rangeHint, "El archivo de tablas reducidas no es válido.");
    dir.write("vacio.bin", std::string_view(""));
    EXPECT_EQ(systems::buildReducedCatalogue(dir / "vacio.bin", 8).rangeHint,
              "El archivo de tablas reducidas no es válido.");
}

TEST(Guarantee, PanelComparesTheTableWithEveryCombination)
{
    storage::ReductionTableHeader h{10, "5 aciertos con 14", 5, 14, 8};
    // The chance is the bets over all combinations of six: C(10,6) = 210 and 14 / 210 = 0.0667,
    // shown as 6,67% with a decimal comma.
    const systems::GuaranteePanel p = systems::guaranteePanel(h);
    EXPECT_EQ(p.title, "REDUCIDA");
    EXPECT_EQ(p.condition, "Si entre los 10 números seleccionados, se encuentran los 6 ganadores:");
    EXPECT_EQ(p.guarantee, "5 aciertos con 14 apuestas.");
    EXPECT_EQ(p.chance, "6,67%");
    EXPECT_EQ(p.comparison, "Jugar a 10 números sin reducir, tendría que rellenar:");
    EXPECT_EQ(p.combinations, "210 apuestas.");

    EXPECT_EQ(systems::guaranteePanel({20, "3 aciertos con 10", 3, 10, 32}).combinations,
              "38760 apuestas.");
    // Six numbers have a single combination, so one bet covers it: 1 / 1.
    EXPECT_EQ(systems::guaranteePanel({6, "6 aciertos", 6, 1, 0}).chance, "100,00%");
    // A damaged header: no division by zero, no infinity.
    for (const int n : {0, 3, 5}) {
        // With fewer than six numbers there is no combination to divide by, so both figures fall
        // back to zero although the header claims 4 bets.
        const systems::GuaranteePanel bad = systems::guaranteePanel({n, "x", 0, 4, 0});
        EXPECT_EQ(bad.chance, "0,00%") << n;
        EXPECT_EQ(bad.combinations, "0 apuestas.") << n;
    }
    // Here the divisor is sound (210) and the zero comes from the bet count.
    EXPECT_EQ(systems::guaranteePanel({10, "x", 0, 0, 0}).chance, "0,00%");
}

TEST(Guarantee, Factorial)
{
    EXPECT_EQ(systems::factorial(-3), 1.0);
    EXPECT_EQ(systems::factorial(0), 1.0);
    EXPECT_EQ(systems::factorial(6), 720.0);
    // EXPECT_EQ compares exactly, so C(49,6) must come out whole, with no rounding residue.
    EXPECT_EQ(systems::combinationsOfSix(49), 13983816.0);
}

TEST(Wizard, Step2RefusesACountWithoutDraws)
{
    // A refusal takes both halves, no draws (0) and some numbers (6). Nothing chosen at all, or
    // draws present, gives no message.
    const auto m = systems::step2Refusal(0, 6);
    ASSERT_TRUE(m);
    EXPECT_EQ(
        m->text,
        "No has seleccionado sorteos. Por favor, selecciona más sorteos en el paso anterior.");
    EXPECT_EQ(m->title, "Mal, mal, mal...");
    EXPECT_FALSE(systems::step2Refusal(0, 0));
    EXPECT_FALSE(systems::step2Refusal(5, 49));
}

TEST(Wizard, ButtonsFollowTheCount)
{
    const Tables t;
    struct Case
    {
        int n;
        bool reduced, simple, multiple;
        // Expected result of multipleKindFor; 0 means that no multiple bet exists for the amount.
        int kind;
    };
    // Reduced follows the tables in the file (7, 10 and 20 have one), simple is on just for 6, and
    // multiple is on for 5, 7, 8, 10 and 11.
    for (const Case& c : {Case{5, false, false, true, 3}, Case{6, false, true, false, 0},
                          Case{7, true, false, true, 1}, Case{8, false, false, true, 2},
                          Case{10, true, false, true, 5}, Case{11, false, false, true, 6},
                          Case{12, false, false, false, 0}, Case{20, true, false, false, 0}}) {
        systems::WizardState s;
        EXPECT_TRUE(systems::prepareStep3(s, c.n, t.file()));
        EXPECT_EQ(s.countLine, "Ha seleccionado " + std::to_string(c.n) + " números.");
        EXPECT_EQ(s.reducedEnabled, c.reduced) << c.n;
        EXPECT_EQ(s.simpleEnabled, c.simple) << c.n;
        EXPECT_EQ(s.multipleEnabled, c.multiple) << c.n;
        EXPECT_TRUE(s.reportEnabled);
        EXPECT_TRUE(s.backEnabled);
        EXPECT_FALSE(s.step1Enabled);
        EXPECT_EQ(systems::multipleKindFor(c.n), c.kind);
        if (c.multiple) {
            // Button 2 is the multiple bet. It needs no table, so an empty HandOff goes in.
            // Success resets the state, which is why the count is 0 afterwards.
            const systems::Creation created = systems::createFromWizard(s, 2, {});
            ASSERT_TRUE(created.handOff);
            EXPECT_EQ(*created.handOff, (systems::HandOff{c.kind, 0, 1}));
            EXPECT_TRUE(s.step1Enabled);
            EXPECT_EQ(s.numberCount, 0);
        }
    }
    // n = 0: everything idle but the back button, the catalogue not rebuilt.
    systems::WizardState s;
    ASSERT_TRUE(systems::prepareStep3(s, 7, t.file()));
    EXPECT_FALSE(systems::prepareStep3(s, 0, t.file()));
    EXPECT_EQ(s.countLine, "Ha seleccionado 0 números.");
    EXPECT_FALSE(s.reducedEnabled || s.simpleEnabled || s.multipleEnabled || s.reportEnabled);
    EXPECT_TRUE(s.backEnabled);
    // These two entries are left from the call for 7; a rebuild for 0 would have found none.
    EXPECT_EQ(s.catalogue.entries.size(), 2U);
}

TEST(Wizard, ReducedNeedsAChosenTable)
{
    const Tables t;
    systems::WizardState s;
    ASSERT_TRUE(systems::prepareStep3(s, 10, t.file()));
    EXPECT_FALSE(s.guaranteeVisible);
    // Button 0 is enabled because a table for 10 exists, but none is selected yet, so the user
    // gets a refusal.
    systems::Creation c = systems::createFromWizard(s, 0, {});
    ASSERT_TRUE(c.refusal);
    EXPECT_EQ(c.refusal->title, "No tan deprisa!");
    EXPECT_FALSE(c.handOff);

    // The argument is the index in the list, whereas the HandOff carries the ordinal in the file:
    // entry 0 becomes table 2.
    const auto chosen = systems::showGuarantee(s, 0);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, (systems::HandOff{7, 2, 1}));
    EXPECT_TRUE(s.guaranteeVisible);
    EXPECT_EQ(s.panel.chance, "6,67%");
    // Index 1 is past the single entry for 10.
    EXPECT_FALSE(systems::showGuarantee(s, 1));

    // Moving the slider rebuilds the list without a choice; the panel keeps its figures.
    ASSERT_TRUE(systems::prepareStep3(s, 10, t.file()));
    EXPECT_EQ(s.selectedEntry, -1);
    EXPECT_TRUE(s.guaranteeVisible);
    // The HandOff passed in was valid earlier, yet it is refused: the selection held in the state
    // decides, not the argument.
    EXPECT_TRUE(systems::createFromWizard(s, 0, *chosen).refusal);

    (void)systems::showGuarantee(s, 0);
    c = systems::createFromWizard(s, 0, *chosen);
    ASSERT_TRUE(c.handOff);
    EXPECT_EQ(*c.handOff, *chosen);
    // Reset: back to step 1.
    EXPECT_FALSE(s.guaranteeVisible);
    EXPECT_FALSE(s.reducedEnabled || s.backEnabled || s.reportEnabled || s.catalogueEnabled);
    EXPECT_TRUE(s.step1Enabled);
    EXPECT_TRUE(s.sliderEnabled);
    EXPECT_EQ(s.countLine, "Ha seleccionado 0 números.");
    EXPECT_EQ(s.catalogue.entries.size(), 1U) << "the list keeps its old entries";
}

TEST(Wizard, DisabledButtonsDoNothing)
{
    const Tables t;
    systems::WizardState s;
    ASSERT_TRUE(systems::prepareStep3(s, 12, t.file()));
    for (const int button : {0, 1, 2, 3}) {
        // A disabled button gives neither a refusal nor a hand-off, unlike an enabled reduced
        // button without a choice. No reset takes place either, so the count stays at 12.
        const systems::Creation c = systems::createFromWizard(s, button, {});
        EXPECT_FALSE(c.refusal || c.handOff) << button;
    }
    EXPECT_EQ(s.numberCount, 12);
}

TEST(Wizard, TheShippedTablesForFiveToTwenty)
{
    const std::filesystem::path shipped =
        std::filesystem::path(KALIBET_SOURCE_DIR) / "data" / "tablas.bin";
    const auto all = storage::listAllReductionTables(shipped);
    ASSERT_TRUE(all);
    ASSERT_FALSE(all->empty());
    for (int n = 5; n <= 20; ++n) {
        systems::WizardState s;
        ASSERT_TRUE(systems::prepareStep3(s, n, shipped));
        std::vector<std::string> expected;
        // The expected texts are derived from the file, in file order, so the test follows changes
        // to the shipped tables as long as no amount has more than the 51 that a catalogue holds.
        for (const auto& h : *all) {
            if (h.numberCount == n) {
                expected.push_back(std::to_string(n) + " números al " +
                                   std::to_string(h.guaranteedHits) + ", " +
                                   std::to_string(h.betCount) + " apuestas.");
            }
        }
        std::vector<std::string> texts;
        for (const auto& e : s.catalogue.entries) {
            texts.push_back(e.text);
            EXPECT_EQ(e.header.numberCount, n);
        }
        EXPECT_EQ(texts, expected) << n;
        EXPECT_EQ(s.reducedEnabled, !expected.empty()) << n;
        // Every table the catalogue offers gives a sound panel.
        for (int i = 0; i < static_cast<int>(s.catalogue.entries.size()); ++i) {
            // Each call rewrites s.panel, so the checks after it see the figures of entry i.
            ASSERT_TRUE(systems::showGuarantee(s, i));
            EXPECT_TRUE(s.panel.chance.ends_with("%"));
            EXPECT_EQ(s.panel.chance.find("nan"), std::string::npos);
        }
    }
}
