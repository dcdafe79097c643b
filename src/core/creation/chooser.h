#pragma once

#include <array>
#include <expected>
#include <filesystem>
#include <string>
#include <vector>

namespace kalibet::creation {

/// Kinds of a new peña as the shared value newPenaType holds them.
inline constexpr int kSimpleType = 0;
inline constexpr int kFirstMultipleType = 1;
inline constexpr int kLastMultipleType = 6;
inline constexpr int kReducedType = 7;

/// One entry of the chooser's list.
struct ChooserEntry
{
    std::string text;
    /// newPenaType for a multiple entry; tableOrdinal for a reduction entry.
    int value = 0;

    friend bool operator==(const ChooserEntry&, const ChooserEntry&) = default;
};

/// The six multiple bets in code order (place i is newPenaType i + 1), e.g.
/// "8 números (28 apuestas)".
std::vector<ChooserEntry> multipleEntries();

/// One entry per table of the tables file, in file order ("10 números al 5, 14 apuestas."); the
/// place of an entry is its tableOrdinal. The file's content is not judged here (a damaged header
/// shows zeros); an empty list when the file cannot be read.
std::vector<ChooserEntry> reductionEntries(const std::filesystem::path& tablesFile);

/// How many numbers make one bet of a kind: 6 simple, 7, 8, 5, 9, 10, 11 for the multiple kinds,
/// `tableNumbers` for a reduced system; 0 for an unknown kind.
int numbersPerBet(int newPenaType, int tableNumbers = 0);

/// The kind a stored peña is edited as: its multiple kind (1..6), or simple (0) otherwise.
int editTypeOf(int numApuestas);

/// The eight play-day options of the editor, Option1..Option8: caption and stored value.
struct PlayDayOption
{
    const char* caption;
    const char* value;
};
inline constexpr std::array<PlayDayOption, 8> kPlayDays = {{{"Lunes", "Lunes"},
                                                            {"Martes", "Martes"},
                                                            {"Semanal", "Todos"},
                                                            {"Miércoles", "Miércoles"},
                                                            {"Viernes", "Viernes"},
                                                            {"Jueves", "Jueves"},
                                                            {"Sábado", "Sábado"},
                                                            {"Domingo", "Domingo"}}};

/// The option selected when the window is created ("Semanal").
inline constexpr int kDefaultPlayDay = 2;

/// Option index (0..7) of a stored play-day value (spaces around it ignored); -1 when unknown.
int playDayOption(std::string_view value);

} // namespace kalibet::creation
