#pragma once

#include "printing/printjob.h"
#include "scrutiny/scrutinylist.h"
#include "session/messages.h"
#include "storage/drawarchive.h"
#include "storage/ioresult.h"
#include "storage/penafile.h"
#include "storage/penarecord.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The scrutiny: every peña checked against the newest draws. escruta handles the simple and
// reduced peñas (ListView2) and then calls escruta2 for the multiple ones (ListView4).
namespace kalibet::scrutiny {

/// The part of the General tab that a run reads and changes: which result list is visible and
/// the prize alert (Timer3 and the new-draws notice Label59).
struct ScreenState
{
    ListKind visibleList = ListKind::Simple;
    int alertMode = 0; ///< 0 none, 1 the simple view button blinks, 2 the multiple one, 3 both
    bool alertRunning = false; ///< the alert clock Timer3 runs
    bool noticeShown = false;  ///< the new-draws notice Label59 is not empty
    friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

/// paraaviso: when the alert clock runs, stops it and clears the new-draws notice (the UI also
/// gives both view buttons their normal colour and caption). alertMode is left as it is.
void paraaviso(ScreenState& screen);

/// The view button Command1(list): paraaviso, then `list` is the visible list.
void viewButton(ScreenState& screen, ListKind list);

/// The controls a run reads, as plain values.
struct ScrutinyOptions
{
    /// How many of the newest draws to examine (the slider HScroll1, or the draws just merged).
    /// Held to 0..number of draws.
    int count = 1;
    /// The peña selector Combo2: the selected index (-1 none, 0 "TODAS LAS PEÑAS", 1.. a peña)
    /// and the selected item's text, the peña's 20-character Nombre exactly as stored.
    int selectorIndex = -1;
    std::string selectorText;
    bool historico = false;    ///< Check1 "Histórico" ticked
    bool soloPremio = false;   ///< Check2 "Ver sólo si hay premio" ticked
    bool selectorUsed = false; ///< the run was started by choosing a peña in Combo2
    /// The print button's run: the listing is laid out as a PrintJob. The job starts with the
    /// logo of the first page (kLogoPicture at 0, 5 mm) and the print position at 40 mm.
    bool printMode = false;
    printing::PageSetup page;
    ScreenState screen; ///< before the run
    /// Called once per draw examined by escruta (done = 1..total): the progress bar ProgressBar2,
    /// whose maximum is `total`. The bar goes back to 0 when the run returns.
    std::function<void(int done, int total)> progress;
};

/// Name of the logo picture printed at the top of a listing's pages.
inline constexpr const char* kLogoPicture = "logo";
/// Font family of the printed listing.
inline constexpr const char* kPrintFontFamily = "Arial";

/// "No hay datos": a print run found nothing to print.
session::Message emptyListingMessage();

/// Longest listing a print run lays out. A listing of every bet over thousands of draws would
/// take hundreds of thousands of pages and more memory than the computer has; past this the job
/// is discarded with listingTooLongMessage().
inline constexpr int kMaxPrintPages = 5000;

/// "Listado demasiado largo": the listing would pass kMaxPrintPages.
session::Message listingTooLongMessage();

/// What a run leaves for the UI.
struct ScrutinyResult
{
    ScrutinyList simple;     ///< the rows of ListView2 (when simpleRan)
    ScrutinyList multiple;   ///< the rows of ListView4 (always: an empty list when none)
    bool simpleRan = false;  ///< false for escruta2 alone, which leaves ListView2 as it is
    ScreenState screen;      ///< visible list and prize alert after the run
    int progressMaximum = 0; ///< ProgressBar2's maximum during the run
    /// Print mode: the listing to print, or nullopt when the job is discarded (nothing printed,
    /// or longer than kMaxPrintPages).
    std::optional<printing::PrintJob> printJob;
    /// Messages to show after the run, in order ("Listado vacío...", a listing too long, a failed
    /// save).
    std::vector<session::Message> messages;
    /// Record numbers (1-based) whose Premios or Dia2 changed.
    std::vector<int> updatedPenas;
    /// Outcome of storing those changes (file-backed runs).
    storage::IoResult saved;
};

/// Runs escruta over the draws (oldest first, the whole archive) and the peñas (records 1.. in
/// file order) held in memory: fills both lists with the `count` newest draws, adds to Premios the
/// prizes of every draw of the archive later than Dia2 and not before Dia1 that the peña plays
/// (also the draws older than the window: an update or an import brings many at once), and moves
/// Dia2 to the newest draw, in `penas`. A peña left out by the selector is counted later. A counter
/// stops at 32 767 and the run goes on. Nothing is written to disk.
ScrutinyResult runEscruta(std::span<const storage::DrawRecord> draws,
                          std::vector<storage::PenaRecord>& penas, const ScrutinyOptions& options);

/// Runs escruta2 alone (the multiple peñas), as after a peña deletion. Print mode is not used.
ScrutinyResult runEscruta2(std::span<const storage::DrawRecord> draws,
                           std::vector<storage::PenaRecord>& penas, const ScrutinyOptions& options);

/// escruta on the data files: reads every peña of the peña file and the archive's draws, runs, and
/// stores the changed counters and Dia2 in one atomic replacement of kaliapu.dat (through
/// kaliapu.tmp): an interrupted run leaves the file as it was before the run, never half-counted.
/// Only the Premios and Dia2 bytes of the changed records differ afterwards. A failed save is
/// reported in `saved` with its message ("Error de permiso" when the system refused).
ScrutinyResult escruta(const storage::DrawArchive& archive, storage::PenaFile& penaFile,
                       const ScrutinyOptions& options);

/// escruta2 alone on the data files, stored as escruta.
ScrutinyResult escruta2(const storage::DrawArchive& archive, storage::PenaFile& penaFile,
                        const ScrutinyOptions& options);

} // namespace kalibet::scrutiny
