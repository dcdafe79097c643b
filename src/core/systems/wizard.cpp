/*
 * Holds the wizard's rules as functions over a WizardState that the caller owns. After
 * step2Refusal has let a count through, prepareStep3 builds the catalogue and enables the creation
 * buttons, showGuarantee selects an entry, and createFromWizard checks those flags and resets the
 * state. The caller carries the HandOff from showGuarantee to createFromWizard, since the state
 * itself keeps only the entry index.
 */
#include "systems/wizard.h"

#include <cmath>
#include <cstdio>

namespace kalibet::systems {

std::string catalogueEntryText(const storage::ReductionTableHeader& h)
{
    return std::to_string(h.numberCount) + " números al " + std::to_string(h.guaranteedHits) +
           ", " + std::to_string(h.betCount) + " apuestas.";
}

Catalogue buildReducedCatalogue(const std::filesystem::path& tablesFile, int n)
{
    Catalogue c{{}, kCatalogueTitle, kNoTablesHint};
    const auto list = storage::listReductionTables(tablesFile, n);
    if (list) {
        for (const storage::ReductionTableHeader& h : list->tables) {
            if (c.entries.size() == kCatalogueSlots) {
                break;
            }
            c.entries.push_back({catalogueEntryText(h), h});
        }
        // A file without a single table is as useless as a missing one.
        if (list->firstNumberCount != 0 || list->lastNumberCount != 0) {
            // This also runs when n has no tables, so the user learns which counts do; otherwise
            // the invalid-file hint set at the start remains.
            c.rangeHint = "(Para crear reducidas, se han de elegir entre " +
                          std::to_string(list->firstNumberCount) + " y " +
                          std::to_string(list->lastNumberCount) + " números)";
        }
    }
    if (c.entries.empty()) {
        c.listText = "No hay tablas reducidas de " + std::to_string(n) + " nºs.";
    }
    return c;
}

// The result is a double because 13! already exceeds a 32-bit int.
double factorial(int k)
{
    double f = 1;
    for (int i = 2; i <= k; ++i) {
        f *= i;
    }
    return f;
}

double combinationsOfSix(int n)
{
    if (n < 6) {
        return 0;
    }
    return factorial(n) / (factorial(n - 6) * factorial(6));
}

GuaranteePanel guaranteePanel(const storage::ReductionTableHeader& h)
{
    GuaranteePanel p;
    const int n = h.numberCount;
    p.condition = "Si entre los " + std::to_string(n) +
                  " números seleccionados, se encuentran los 6 ganadores:";
    p.guarantee = h.guaranteeText + " apuestas.";
    // For 10 numbers and 14 bets c is 210, so the chance is 1400 / 210, shown as "6,67%", and the
    // last line reads "210 apuestas.". Below six numbers c is 0 and must not be divided by.
    const double c = combinationsOfSix(n);
    // Single precision, two decimals, decimal comma.
    const float chance = c > 0 ? static_cast<float>(h.betCount * 100.0 / c) : 0.0F;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(chance));
    std::string text(buf);
    for (char& ch : text) {
        if (ch == '.') {
            ch = ',';
        }
    }
    p.chance = text + "%";
    p.comparison = "Jugar a " + std::to_string(n) + " números sin reducir, tendría que rellenar:";
    // Rounding rather than truncating keeps a quotient just under a whole number from losing one.
    p.combinations = std::to_string(std::llround(c)) + " apuestas.";
    return p;
}

int multipleKindFor(int n)
{
    switch (n) {
    case 7:
        return 1;
    case 8:
        return 2;
    case 5:
        return 3;
    case 9:
        return 4;
    case 10:
        return 5;
    case 11:
        return 6;
    default:
        return 0;
    }
}

std::string countText(int n)
{
    return "Ha seleccionado " + std::to_string(n) + " números.";
}

std::optional<session::Message> step2Refusal(int selectedDrawCount, int n)
{
    // A count of 0 passes even without draws; prepareStep3 then stops it by returning false.
    if (selectedDrawCount == 0 && n > 0) {
        return session::Message{
            "No has seleccionado sorteos. Por favor, selecciona más sorteos en el paso anterior.",
            "Mal, mal, mal...", session::Icon::Information};
    }
    return std::nullopt;
}

session::Message noTableChosenMessage()
{
    return {"Elija primero una tabla de reducidas en el menú desplegable.", "No tan deprisa!",
            session::Icon::Information};
}

bool prepareStep3(WizardState& s, int n, const std::filesystem::path& tablesFile)
{
    s.numberCount = n;
    s.countLine = countText(n);
    // The buttons go off first, so the early return for 0 leaves none enabled from an earlier
    // count.
    s.reducedEnabled = false;
    s.simpleEnabled = false;
    s.multipleEnabled = false;
    s.reportEnabled = false;
    s.backEnabled = true;
    if (n == 0) {
        return false;
    }
    s.reportEnabled = true;
    s.catalogueEnabled = true;
    s.catalogue = buildReducedCatalogue(tablesFile, n);
    // The old index referred to the previous catalogue.
    s.selectedEntry = -1;
    s.rangeHint = s.catalogue.rangeHint;
    s.reducedEnabled = !s.catalogue.entries.empty();
    // Simple and multiple exclude each other, while reduced depends only on the catalogue: 10
    // numbers with tables enable both reduced and multiple.
    if (n == 6) {
        s.simpleEnabled = true;
    } else if (multipleKindFor(n) != 0) {
        s.multipleEnabled = true;
    }
    s.step1Enabled = false;
    return true;
}

std::optional<HandOff> showGuarantee(WizardState& s, int entry)
{
    if (entry < 0 || entry >= static_cast<int>(s.catalogue.entries.size())) {
        return std::nullopt;
    }
    const storage::ReductionTableHeader& h =
        s.catalogue.entries[static_cast<std::size_t>(entry)].header;
    s.selectedEntry = entry;
    s.guaranteeVisible = true;
    s.panel = guaranteePanel(h);
    // Type 7 stands for reduced, apart from 0 for simple and 1 to 6 from multipleKindFor. The
    // ordinal is the table's place in the file, not the entry index.
    return HandOff{7, h.tableOrdinal, 1};
}

Creation createFromWizard(WizardState& s, int button, const HandOff& current)
{
    Creation c;
    switch (button) {
    case 0:
        // A disabled button returns an empty Creation. Neither this nor the refusal below changes
        // the state, so the user can pick a table and press again.
        if (!s.reducedEnabled) {
            return c;
        }
        if (s.selectedEntry < 0) {
            c.refusal = noTableChosenMessage();
            return c;
        }
        c.handOff = current;
        break;
    case 1:
        if (!s.simpleEnabled) {
            return c;
        }
        c.handOff = HandOff{0, 0, 1};
        break;
    case 2:
        if (!s.multipleEnabled) {
            return c;
        }
        c.handOff = HandOff{multipleKindFor(s.numberCount), 0, 1};
        break;
    default:
        return c;
    }
    // This must come after the switch: it sets numberCount to 0, for which multipleKindFor gives
    // 0, the simple type.
    resetWizard(s);
    return c;
}

// The catalogue, its selected entry and the range hint keep their values here; prepareStep3
// replaces them at the next count other than 0.
void resetWizard(WizardState& s)
{
    s.reducedEnabled = false;
    s.sliderEnabled = true;
    s.numberCount = 0;
    s.countLine = countText(0);
    s.backEnabled = false;
    s.reportEnabled = false;
    s.simpleEnabled = false;
    s.multipleEnabled = false;
    s.catalogueEnabled = false;
    s.guaranteeVisible = false;
    s.step1Enabled = true;
}

} // namespace kalibet::systems
