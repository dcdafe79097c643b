#pragma once

#include "domain/calendar.h"
#include "money/amountsfile.h"
#include "session/messages.h"
#include "storage/drawarchive.h"
#include "storage/drawrecord.h"
#include "storage/ioresult.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::results {

// Draws as plain CSV text: one draw a line, "dd/mm/yyyy;n1;n2;n3;n4;n5;n6;C;R", R empty when the
// draw has no reintegro on record, optionally followed by the draw's five prize amounts in cents
// (6, 5 + C, 5, 4 and 3 hits; five empty fields when the draw has none). The program writes a
// header line, semicolons and LF line ends; it reads a header or none, semicolons or commas, LF or
// CRLF, a UTF-8 byte-order mark.

/// The header line the program writes.
inline constexpr std::string_view kDrawsCsvHeader = "Fecha;N1;N2;N3;N4;N5;N6;C;R";
/// The header line with the prize amounts.
inline constexpr std::string_view kDrawsCsvAmountsHeader =
    "Fecha;N1;N2;N3;N4;N5;N6;C;R;Cent6;Cent5C;Cent5;Cent4;Cent3";
/// The complete history shipped beside the program.
inline constexpr const char* kShippedHistoryName = "historico.csv";
/// Files larger than this are refused before anything is read: the whole archive (32 766 draws)
/// takes about 1 MB as CSV.
inline constexpr std::uintmax_t kMaxDrawsCsvBytes = 8u * 1024u * 1024u;
/// A longer line cannot be a draw.
inline constexpr std::size_t kMaxDrawsCsvLineBytes = 256;
/// How many refused lines a summary lists.
inline constexpr std::size_t kListedRefusals = 10;

/// A line that was not taken, with its number (1-based) and the reason, in Spanish.
struct CsvRefusal
{
    std::size_t line = 0;
    std::string reason;

    friend bool operator==(const CsvRefusal&, const CsvRefusal&) = default;
};

/// What the reader made of a file.
struct DrawsCsv
{
    /// The valid draws, in file order, and the line each came from.
    std::vector<storage::DrawRecord> draws;
    std::vector<std::size_t> lines;
    /// The amounts of each draw, when its line carries them (same order as `draws`).
    std::vector<std::optional<money::PrizeAmounts>> amounts;
    /// Lines whose draw was taken but whose amounts were not (not whole cents of
    /// 0..kMaxAmountCents, or only some of the five given): the draw keeps no amount.
    std::size_t amountsRefused = 0;
    /// The first kListedRefusals refused lines, in line order, and how many were refused in all.
    std::vector<CsvRefusal> refused;
    std::size_t refusedCount = 0;
    /// Set when the file as a whole is refused (binary content); then there are no draws.
    std::optional<std::string> fileError;
};

/// Reads draws from CSV bytes. Every line is checked: a date that exists and is not after
/// `today`, six different numbers of 1..49, a complementario of 1..49 not among them, a
/// reintegro of 0..9 or empty (no reintegro, -1), then optionally five amounts. Blank lines are
/// skipped; a first line whose first field begins with a letter is a header. A NUL byte or another
/// control character (other than tab, CR, LF) refuses the whole file. Works on any bytes: safe to
/// call on untrusted input.
DrawsCsv readDrawsCsv(std::string_view bytes, domain::DayCount today);

/// Loads a CSV file for readDrawsCsv with bounded memory: anything but a regular file of at most
/// kMaxDrawsCsvBytes is refused before it is read. The refusal text (Spanish) when it fails.
std::optional<std::string> loadDrawsCsvFile(const std::filesystem::path& path, std::string& out);

/// The CSV text of these draws, in the given order: the header, then one line each. Numbers are
/// written in stored order. With `amounts`, each line ends with the draw's five amounts in cents
/// (empty when it has none).
std::string writeDrawsCsv(std::span<const storage::DrawRecord> draws,
                          const money::AmountsByDate* amounts = nullptr);

/// The outcome of an import into the archive.
struct CsvImportSummary
{
    /// False when the file was refused as a whole (unreadable, binary, too big, no valid line,
    /// archive full, write failure): the archive is unchanged and `error` says why.
    bool ok = false;
    std::string error;
    /// The write that failed, when the refusal is a write failure.
    storage::IoResult io;
    std::size_t added = 0;
    std::size_t alreadyThere = 0;
    /// The first kListedRefusals refused lines (bad lines and dates held with other numbers),
    /// in line order, and how many in all.
    std::vector<CsvRefusal> refused;
    std::size_t refusedCount = 0;
    /// Prize amounts kept (draws of the archive whose lines carry them) and refused.
    std::size_t amountsKept = 0;
    std::size_t amountsRefused = 0;
    /// Why the amounts could not be stored (the draws are merged all the same); empty when stored.
    std::string amountsError;
};

/// Merges the draws of a CSV text into the archive by date. A date the archive (or an earlier
/// line) already holds with the same draw counts as already there; with other numbers it is
/// refused and reported, never overwritten (a missing reintegro on either side matches any).
/// New draws go in date order, held ones stay where they are; the file is backed up to
/// kalinume.bak and rewritten once, atomically. Nothing is written when nothing is new, and
/// nothing changes when no line is valid.
/// With `amounts`, the amounts the lines carry are kept for the draws the archive then holds with
/// those numbers (new or already there), in one rewrite of the amounts file; a failed write of it
/// is reported in `io` and `error` while the draws stay merged (`ok` stays true).
CsvImportSummary mergeDrawsCsv(storage::DrawArchive& archive, std::string_view bytes,
                               domain::DayCount today, money::PrizeAmountsFile* amounts = nullptr);

/// loadDrawsCsvFile, then mergeDrawsCsv.
CsvImportSummary importDrawsCsvFile(storage::DrawArchive& archive,
                                    const std::filesystem::path& path, domain::DayCount today,
                                    money::PrizeAmountsFile* amounts = nullptr);

/// The summary as text lines (Spanish): added, already there, refused lines with the first ten;
/// or the refusal.
std::string summaryText(const CsvImportSummary& summary);

/// The summary as a message box: "Importar sorteos", information icon, or warning when refused.
session::Message summaryMessage(const CsvImportSummary& summary);

// The window's side: the first-run question and the exports.

/// "¿Quiere cargar el histórico de sorteos incluido con el programa (desde 1988)?" (Yes/No,
/// question icon): asked at start-up, after the welcome message, while the archive is empty.
session::Message shippedHistoryQuestion();

/// Writes a CSV text to a file the user chose, so that a crash leaves the old file or the new one
/// whole: through "<file>.tmp" beside it, then a rename.
storage::IoResult writeCsvFile(const std::filesystem::path& path, std::string_view text);

/// What an export says, under `title`: "No hay <what> que exportar." when there is nothing, the
/// count and the file when written, or why the file could not be written (refused over an earlier
/// file: perhaps another program holds it open, as Windows refuses to replace an open file).
session::Message nothingToExportMessage(const std::string& title, const std::string& what);
session::Message exportedMessage(const std::string& title, std::size_t count,
                                 const std::string& what, const std::filesystem::path& path);
session::Message exportFailedMessage(const std::string& title, const storage::IoResult& result,
                                     const std::filesystem::path& path);

} // namespace kalibet::results
