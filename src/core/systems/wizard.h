#pragma once

#include "session/messages.h"
#include "storage/reductiontables.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kalibet::systems {

/// The catalogue list offers at most this many tables for one count of numbers.
inline constexpr int kCatalogueSlots = 51;

/// Text of the catalogue list before an entry is chosen.
inline constexpr const char* kCatalogueTitle = "Tablas disponibles";
/// The range hint until a catalogue has been read.
inline constexpr const char* kNoTablesHint = "El archivo de tablas reducidas no es válido.";

/// One entry of the catalogue list: "10 números al 5, 14 apuestas." and the table it stands for.
struct CatalogueEntry
{
    std::string text;
    storage::ReductionTableHeader header;
};

/// The catalogue of reduced systems for n numbers.
struct Catalogue
{
    std::vector<CatalogueEntry> entries; ///< at most kCatalogueSlots, in file order
    /// The list's text line: "Tablas disponibles", or "No hay tablas reducidas de <n> nºs.".
    std::string listText;
    /// "(Para crear reducidas, se han de elegir entre <first> y <last> números)"; the invalid-file
    /// hint when the file could not be read.
    std::string rangeHint;
};

/// "<N> números al <hits>, <B> apuestas."
std::string catalogueEntryText(const storage::ReductionTableHeader& header);

/// buildReducedCatalogue: the tables of tablas.bin for n numbers.
Catalogue buildReducedCatalogue(const std::filesystem::path& tablesFile, int n);

/// Factorial: k! in double precision; 1 for k of 0 or less.
double factorial(int k);

/// Combinations of six among n (0 for fewer than six).
double combinationsOfSix(int n);

/// The eight lines of the guarantee panel (Frame10).
struct GuaranteePanel
{
    std::string title = "REDUCIDA";
    std::string condition = "Ha seleccionado...";
    std::string guaranteeCaption = "Asegura al 100% un premio de:";
    std::string guarantee = "0 apuestas";
    std::string chanceCaption = "Posibilidad de premio de 6:";
    std::string chance = "0%";
    std::string comparison = "Si quiere asegurar el premio de 6, tendría que jugar a:";
    std::string combinations = "0%";

    friend bool operator==(const GuaranteePanel&, const GuaranteePanel&) = default;
};

/// The panel for a table: what it guarantees compared with playing every combination. A table
/// of fewer than six numbers has no combinations; its chance reads 0,00%.
GuaranteePanel guaranteePanel(const storage::ReductionTableHeader& header);

/// newPenaType of a multiple peña of n numbers (7 -> 1, 8 -> 2, 5 -> 3, 9 -> 4, 10 -> 5,
/// 11 -> 6); 0 when n makes no multiple bet.
int multipleKindFor(int n);

/// "Ha seleccionado <n> números."
std::string countText(int n);

/// The step-2 check: the "Mal, mal, mal..." message when no draw is selected and n > 0.
std::optional<session::Message> step2Refusal(int selectedDrawCount, int n);

/// "No tan deprisa!": the reduced button without a chosen table.
session::Message noTableChosenMessage();

/// The values the peña editor reads when the wizard opens it.
struct HandOff
{
    int newPenaType = 0;
    int selectedTableOrdinal = 0;
    int editorPrefilled = 0;

    friend bool operator==(const HandOff&, const HandOff&) = default;
};

/// What steps 2 and 3 show, and the rules that change it.
struct WizardState
{
    int numberCount = 0; ///< Slider2
    bool sliderEnabled = true;
    std::string countLine = countText(0);
    std::string rangeHint = kNoTablesHint;

    bool reportEnabled = false;   ///< Image2 0
    bool backEnabled = false;     ///< Image4
    bool reducedEnabled = false;  ///< Image3 0
    bool simpleEnabled = false;   ///< Image3 1
    bool multipleEnabled = false; ///< Image3 2
    bool catalogueEnabled = false;
    /// The nine boxes of step 1.
    bool step1Enabled = true;

    Catalogue catalogue{{}, kCatalogueTitle, kNoTablesHint};
    int selectedEntry = -1; ///< -1: the list shows its text line
    bool guaranteeVisible = false;
    GuaranteePanel panel;
};

/// prepareStep3 for a count n already accepted by the step-2 check: the count line, the buttons,
/// and for n other than 0 the catalogue. Returns true when the ranking for n is to be built (n is
/// not 0); the caller builds it before showing the state.
bool prepareStep3(WizardState& state, int n, const std::filesystem::path& tablesFile);

/// showGuarantee for entry i of the catalogue: the panel, and the values for a reduced peña.
/// Nothing for an index outside the list.
std::optional<HandOff> showGuarantee(WizardState& state, int entry);

/// What a creation button does: a message, or the editor opens with these values.
struct Creation
{
    std::optional<session::Message> refusal;
    std::optional<HandOff> handOff;
};

/// createFromWizard (button 0 reduced, 1 simple, 2 multiple); resets the wizard when the editor
/// is to open. `current` are the shared values as they stand (set by showGuarantee).
Creation createFromWizard(WizardState& state, int button, const HandOff& current);

/// resetWizard: back to step 1, the slider at 0.
void resetWizard(WizardState& state);

} // namespace kalibet::systems
