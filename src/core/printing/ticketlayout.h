#pragma once

#include "printing/printjob.h"
#include "session/messages.h"
#include "storage/penarecord.h"

#include <string>
#include <vector>

namespace kalibet::printing {

// Geometry of the BonoLoto slip, in millimetres. A ticket holds eight bet blocks side by side;
// a block has five columns (1-9, 10-19, 20-29, 30-39, 40-49) and ten rows by the number's last
// digit, 0 on top.
inline constexpr int kBlocksPerTicket = 8;
inline constexpr double kBlockPitchMm = 18.7;
inline constexpr double kColumnPitchMm = 3.8;
inline constexpr double kRowPitchMm = 5.0;
/// Marks below the grid (kind of multiple bet, the extra box) stand this far below their
/// reference number.
inline constexpr double kBelowGridMm = 10.0;

/// The peña's line of an official slip stands this far above number 10 of block 1.
inline constexpr double kPenaLineAboveGridMm = 7.0;

/// The type every ticket is printed in.
inline constexpr const char* kTicketFont = "Arial";
inline constexpr double kTicketFontPt = 11.5;
/// Type size of the program's mark on a plain-paper participation.
inline constexpr double kPlainMarkFontPt = 18.0;
/// The box a printed "X" takes at kTicketFontPt (an upper-case glyph of a sans-serif face is
/// about 0.7 em wide; the height is a line of that type).
inline constexpr double kMarkWidthMm = 3.0;
double markHeightMm();

/// Plain paper: two participations a sheet, the second one this far below the first.
inline constexpr double kParticipationPitchMm = 104.0;
/// Plain paper: where the grid of a participation starts, from the participation's top-left.
inline constexpr double kPlainGridXMm = 25.8;
inline constexpr double kPlainGridYMm = 45.0;

/// The two kinds of paper.
enum class PaperKind
{
    Official, ///< the operator's slips: marks only, at the printer adjustments
    Plain     ///< plain paper: self-made participations, two a sheet
};

/// A position on the page, millimetres from its top-left corner.
struct Point
{
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// Position of the mark of `number` (1..49) in bet block `block` (1..8) of a ticket whose
/// number 10 of block 1 lies at (baseX, baseY): x = baseX + 18.7 (block - 1) + 3.8 (number div
/// 10), y = baseY + 5 (number mod 10).
Point markPosition(int block, int number, double baseX, double baseY);

/// The bets a peña prints, each with its numbers in order: bets 1..NumApuestas of 6 numbers for
/// simple and reduced peñas (at most the 205 a record holds), bet 1 with the code's count of
/// numbers for a multiple bet, nothing for a record whose NumApuestas means neither. Numbers
/// outside 1..49 (a damaged record) are left out, so no mark ever leaves its block.
std::vector<std::vector<int>> printedBets(const storage::PenaRecord& pena);

/// Tickets (or participations) the peña needs: its bets divided by 8, rounded up; 1 for a
/// multiple bet; 0 when there is nothing to print.
int ticketCount(const storage::PenaRecord& pena);

/// What the printing window shows of a peña.
struct TicketSummary
{
    std::string name;        ///< Nombre, trimmed
    std::string totalBets;   ///< NumApuestas, or "1" for a multiple bet
    std::string ticketCount; ///< ticketCount()
    std::string days;        ///< Diasajugar, trimmed
};
TicketSummary ticketSummary(const storage::PenaRecord& pena);

/// How to print.
struct TicketOptions
{
    PaperKind paper = PaperKind::Official;
    /// The printer adjustments (printOffset1, printOffset2): where number 10 of block 1 lies on
    /// an official ticket. Plain paper ignores them.
    double offsetX = 0;
    double offsetY = 0;
    /// "Jugar al" box (Check1): one more mark on every ticket, below number 9 of block 8.
    bool extraBox = false;
};

/// Lays out the peña's tickets: official slips one a page, marks at the slip's positions plus the
/// adjustments, with the peña's line above the grid, measured from the corner of the printer's
/// printable area (the adjustments are calibrated that way); or plain-paper participations two a
/// sheet with frame, guide marks, name, play days and the marks in the slip's geometry, measured
/// from the paper's edge. Bets fill the eight blocks of a ticket, then go on to the next ticket.
/// Empty when there is nothing to print.
PrintJob layTickets(const storage::PenaRecord& pena, const TicketOptions& options);

/// Width and height of paper the layout needs: the right and bottom edges of its furthest mark
/// (official) or frame (plain).
Point paperNeeded(const storage::PenaRecord& pena, const TicketOptions& options);

/// True when every mark (and on plain paper every frame) lies on paper of this size: the
/// adjustments of an official print are numbers, X of 0 or more and Y of at least
/// kPenaLineAboveGridMm (the peña's line stays on the paper), and paperNeeded() fits.
bool fitsPaper(const storage::PenaRecord& pena, const TicketOptions& options, Point paper);

/// Title of the printing window's messages.
inline constexpr const char* kPrintTitle = "Imprimir boletos";

/// The printer dialog was cancelled: nothing printed.
session::Message printCancelledMessage();
/// No printer to print on.
session::Message noPrinterMessage();
/// The printer refused the document (or failed on the way): nothing reported as printed.
session::Message printFailedMessage(const std::string& printerName);
/// The PDF file could not be written.
session::Message pdfFailedMessage(const std::string& path);
/// The chosen paper is smaller than the layout needs.
session::Message paperTooSmallMessage(Point paper, Point needed);
/// The peña holds no bet to print.
session::Message nothingToPrintMessage();
/// The Y adjustment would put the peña's line of an official slip above the paper.
session::Message penaLineOffThePaperMessage();
/// The peña of the window was deleted or changed since the window opened: nothing printed.
session::Message penaChangedMessage();

} // namespace kalibet::printing
