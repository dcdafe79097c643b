/*
 * Checks the bets of every selected peña against the newest draws, fills one list for simple peñas
 * and one for multiple ones, and adds the prizes to counters kept in the peña records. The
 * constructor of Run splits the draws into a window to show and an older part, and works out what
 * it needs per peña. After that simple() goes before multiple(), and both count the older draws
 * first, then walk the window from newest to oldest and move Dia2 at the last step. Printing is
 * laid out during the same walk, and the changed records are found at the end by comparison with a
 * copy. The file-backed entry points wrap this in a read, a patch of the changed bytes and one
 * file replacement.
 */
#include "scrutiny/escruta.h"

#include "domain/calendar.h"
#include "domain/rules.h"
#include "scrutiny/breakdown.h"
#include "scrutiny/hitcount.h"
#include "scrutiny/rowformatter.h"
#include "storage/binary.h"
#include "storage/recordfile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

namespace kalibet::scrutiny {

using storage::DrawRecord;
using storage::PenaRecord;

session::Message emptyListingMessage()
{
    return {"Listado vacío. No hay datos para imprimir,", "No hay datos",
            session::Icon::Information};
}

session::Message listingTooLongMessage()
{
    return {"El listado ocupa más de " + std::to_string(kMaxPrintPages) +
                " páginas y no se va a imprimir. Reduzca el número de sorteos a ver o marque "
                "\"Ver sólo si hay premio\".",
            "Listado demasiado largo", session::Icon::Information};
}

// The notice is cleared only together with a running alert; while the clock is stopped it stays.
// Once cleared during a run, no later prize in that run can start or change the alert, as simple()
// and desglose() both require noticeShown.
void paraaviso(ScreenState& screen)
{
    if (screen.alertRunning) {
        screen.alertRunning = false;
        screen.noticeShown = false;
    }
}

// Run calls this too, so switching lists because of the selector also stops an alert that was
// running.
void viewButton(ScreenState& screen, ListKind list)
{
    paraaviso(screen);
    screen.visibleList = list;
}

namespace {

// Largest value of the 16-bit signed counters in Premios.
constexpr int kCounterMax = 32767;
// Most draws a window can hold, which also keeps the narrowing of the draw count to int in range.
constexpr int kMaxCount = 32767;

// Layout of the printed listing, in millimetres and points.
constexpr double kTitleSize = 22;
constexpr double kDrawLineSize = 18;
constexpr double kListingSize = 8.2;
constexpr double kSimpleTitleX = 50;
constexpr double kMultipleTitleX = 70;
constexpr double kDrawLineX = 20;
constexpr double kPenaLineX = 30;
constexpr double kBetLineX = 30;
constexpr double kContinuationX = 83.3;
constexpr double kLogoX = 0;
constexpr double kLogoY = 5;
constexpr double kLogoWidth = 60;
constexpr double kLogoHeight = 30;
constexpr double kFirstLineY = 40;

// Where the counters and Dia2 lie in a peña record: the only bytes a run changes.
constexpr std::size_t kPremiosOffset = 8264;
// The five stored counters take two bytes each, 8264 to 8273, and Dia2 is an eight-byte
// floating-point value from 8299 to 8306. Both offsets must agree with the record layout that
// decodePena reads.
constexpr std::size_t kDia2Offset = 8299;

// The sum is made in int, so it cannot wrap in 16 bits, and then held to the maximum: 32760 plus
// 10 is stored as 32767.
void addToCounter(PenaRecord& p, int index, int amount)
{
    auto& counter = p.Premios[static_cast<std::size_t>(index)];
    counter = static_cast<std::int16_t>(std::min(kCounterMax, counter + amount));
}

// Gives, for example, "3-11-20-28-35-49  C:7  R:4", with the numbers in their stored order.
std::string drawText(const DrawRecord& d)
{
    std::string t;
    for (std::size_t q = 0; q < 6; ++q) {
        if (q > 0) {
            t += '-';
        }
        t += std::to_string(d.numbers[q]);
    }
    return t + "  C:" + std::to_string(d.complementario()) + "  R:" + std::to_string(d.reintegro());
}

// In Arial a space is about half as wide as a digit, so the two extra spaces before a one-digit
// number fill the place of the missing digit and keep the columns aligned.
void appendNumber(std::string& line, int n)
{
    line += n <= 9 ? "    " : "  ";
    line += std::to_string(n);
}

std::string penaLine(const PenaRecord& p)
{
    return storage::penaHeading(p.Nombre);
}

struct PrintState
{
    explicit PrintState(const printing::PageSetup& page)
        : printer(job, page, kPrintFontFamily)
    {
        // The print button's first page: the logo at the top left, the listing from 40 mm.
        printer.picture(kLogoPicture, kLogoX, kLogoY, kLogoWidth, kLogoHeight);
        printer.setY(kFirstLineY);
    }
    PrintState(const PrintState&) = delete;
    PrintState& operator=(const PrintState&) = delete;

    // Switches back to the listing size at the end, so the peña and bet lines that follow need no
    // font call of their own.
    void drawLine(const DrawRecord& d)
    {
        printer.emptyLine();
        printer.setFont(kDrawLineSize, false);
        printer.print(kDrawLineX,
                      "Sorteo del " + domain::shortDateText(d.drawDate) + "  " + drawText(d));
        printer.setFont(kListingSize, false);
    }

    /// False once the listing passed kMaxPrintPages: nothing more is laid out.
    bool fits() const { return printer.pages() <= kMaxPrintPages; }

    // Declared before printer because members are constructed in declaration order and printer is
    // built on the job.
    printing::PrintJob job;
    printing::LinePrinter printer;
    // Set with the first draw heading. It decides between a job and the empty-listing message, and
    // whether the multiples need a new page.
    bool printedAnything = false;
};

/// What a run needs to know about a peña, worked out once.
struct PenaPrep
{
    // NumApuestas above 500 is a code for the kind of multiple, not a number of bets.
    bool multiple = false;
    bool selected = true; ///< passes the peña selector
    // 0 matches every weekday; another value has to equal the weekday number of the draw.
    // countOlderDraws() skips the peña when it is negative.
    int playDay = -1;
    // Stays 0 for a multiple, whose numbers all lie in the first bet row.
    int betCount = 0;
    bool regular = false; ///< every bet is 6 different numbers 1..49: bit masks count its hits
    // Index in m_masks of this peña's first bet; the masks of its other bets follow in order.
    std::size_t maskOffset = 0;
};

/// One run of escruta and/or escruta2 over draws and peñas in memory.
class Run
{
public:
    // Keeps references to the peñas, the options and the result, so all three must outlive the
    // object. The records are changed in place.
    Run(std::span<const DrawRecord> draws, std::vector<PenaRecord>& penas,
        const ScrutinyOptions& options, ScrutinyResult& result)
        : m_penas(penas)
        , m_opt(options)
        , m_result(result)
    {
        const auto total = static_cast<int>(std::min<std::size_t>(draws.size(), kMaxCount));
        // A request for 10 draws out of 4 becomes 4, and a negative one becomes 0.
        m_count = std::clamp(options.count, 0, total);
        // The draws come oldest first, so the window is the tail. With 3000 draws and a count of
        // 10 it holds indexes 2990 to 2999, and m_older holds 0 to 2989. Inside the window, index
        // 0 is its oldest draw and m_count - 1 the newest.
        m_window = draws.last(static_cast<std::size_t>(m_count));
        m_older = draws.first(draws.size() - m_window.size());
        m_penaCount = std::min<std::size_t>(penas.size(), storage::PenaFile::kMaxPenas);
        // Must be copied before any counting, since collectUpdates() finds the changed records by
        // comparing with it.
        m_original.assign(penas.begin(), penas.begin() + static_cast<std::ptrdiff_t>(m_penaCount));
        // Both lists share this one copy of the peñas and draws, so they do not depend on the
        // caller's data after the run. It is filled first and then held as const; its counters are
        // those from before the run.
        auto snapshot = std::make_shared<ScrutinySnapshot>();
        snapshot->penas = m_original;
        snapshot->draws.assign(m_window.begin(), m_window.end());
        m_snapshot = std::move(snapshot);
        m_newestDate = m_count > 0 ? m_window.back().drawDate : 0;
        m_result.screen = options.screen;
        m_result.progressMaximum = m_count;
        m_result.simple = ScrutinyList(ListKind::Simple, m_snapshot, options.soloPremio);
        m_result.multiple = ScrutinyList(ListKind::Multiple, m_snapshot, options.soloPremio);
        prepare();
    }

    bool hasDraws() const { return m_count > 0; }

    void startPrinting() { m_print = std::make_unique<PrintState>(m_opt.page); }

    /// escruta, steps 3 to 6: the simple and reduced peñas. Returns whether a multiple was met.
    bool simple()
    {
        reserveBlocks(m_result.simple, false);
        // Has to come before the loop: the loop ends by moving Dia2 to the newest date, after
        // which the older draws would look already counted.
        countOlderDraws(false);
        bool multipleSeen = false;
        // Newest draw first, which is the order of the blocks and of the printed listing. For 5
        // draws, k = 4 reports progress 1 and k = 0 reports 5.
        for (int k = m_count - 1; k >= 0; --k) {
            if (m_opt.progress) {
                m_opt.progress(m_count - k, m_count);
            }
            bool drawPrize = false;
            const DrawRecord& d = m_window[static_cast<std::size_t>(k)];
            const std::uint64_t winning = winningMask(d);
            const int weekday = domain::weekdayNumber(d.drawDate);
            for (std::size_t j = 0; j < m_penaCount; ++j) {
                const PenaPrep& prep = m_prep[j];
                if (prep.multiple) {
                    // Noted even when the selector leaves this peña out; multiple() applies the
                    // selector itself. Skipping here also leaves the Dia2 of multiples untouched
                    // until multiple() has counted them.
                    multipleSeen = true;
                    continue;
                }
                if (!prep.selected) {
                    continue;
                }
                // Only a run started by choosing one particular peña brings its list to the front;
                // a run over all peñas leaves the visible list alone.
                if (m_opt.selectorUsed && m_opt.selectorIndex >= 1 &&
                    m_result.screen.visibleList != ListKind::Simple) {
                    viewButton(m_result.screen, ListKind::Simple);
                }
                PenaRecord& p = m_penas[j];
                if (shows(p, prep, d, weekday)) {
                    if (simpleBlock(j, k, d, winning)) {
                        drawPrize = true;
                    }
                    ScreenState& s = m_result.screen;
                    // The first prize starts the alert in mode 1. A winning multiple found later
                    // in the run raises it to 3 in desglose().
                    if (drawPrize && !s.alertRunning && s.noticeShown) {
                        s.alertMode = 1;
                        s.alertRunning = true;
                    }
                }
                // Outside the test above on purpose: a draw the peña does not play, or one that is
                // not shown, must still let Dia2 advance. A peña left out by the selector never
                // gets here, so its draws remain to be counted.
                moveDia2(p, k);
            }
        }
        m_result.simple.shrink();
        return multipleSeen;
    }

    /// escruta2: the multiple peñas.
    void multiple()
    {
        reserveBlocks(m_result.multiple, true);
        // Counts for the multiples what the call in simple() left out, again before Dia2 moves.
        countOlderDraws(true);
        for (int k = m_count - 1; k >= 0; --k) {
            const DrawRecord& d = m_window[static_cast<std::size_t>(k)];
            const int weekday = domain::weekdayNumber(d.drawDate);
            for (std::size_t j = 0; j < m_penaCount; ++j) {
                const PenaPrep& prep = m_prep[j];
                if (!prep.multiple || !prep.selected) {
                    continue;
                }
                if (m_opt.selectorUsed && m_opt.selectorIndex >= 1 &&
                    m_result.screen.visibleList != ListKind::Multiple) {
                    viewButton(m_result.screen, ListKind::Multiple);
                }
                PenaRecord& p = m_penas[j];
                if (shows(p, prep, d, weekday)) {
                    multipleBlock(j, k, d);
                }
                moveDia2(p, k);
            }
        }
        m_result.multiple.shrink();
    }

    /// End of a print run: the job, or the "Listado vacío" message when nothing was printed.
    void finishPrinting()
    {
        // Without print mode there is no print state and nothing to finish.
        if (!m_print) {
            return;
        }
        // Tested first, so a listing without any draw heading gives the empty message even though
        // the first page already carries the logo.
        if (!m_print->printedAnything) {
            m_result.messages.push_back(emptyListingMessage());
        } else if (!m_print->fits()) {
            m_result.messages.push_back(listingTooLongMessage());
        } else {
            // The job is moved out before the reset below destroys the print state that owns it.
            m_result.printJob = std::move(m_print->job);
        }
        m_print.reset();
    }

    // Reports 1-based record numbers, so index 0 becomes 1. A peña whose Dia2 was already the
    // newest date and whose counters did not change is left out, which spares its record from
    // being rewritten.
    void collectUpdates()
    {
        for (std::size_t j = 0; j < m_penaCount; ++j) {
            if (m_penas[j].Premios != m_original[j].Premios ||
                m_penas[j].Dia2 != m_original[j].Dia2) {
                m_result.updatedPenas.push_back(static_cast<int>(j) + 1);
            }
        }
    }

private:
    void prepare()
    {
        m_prep.resize(m_penaCount);
        for (std::size_t j = 0; j < m_penaCount; ++j) {
            const PenaRecord& p = m_penas[j];
            PenaPrep& prep = m_prep[j];
            prep.multiple = p.NumApuestas > 500;
            // The choice is made by name, so two peñas with the same Nombre are both selected.
            prep.selected = m_opt.selectorIndex < 1 || m_opt.selectorText == p.Nombre;
            prep.playDay = playDay(p.Diasajugar);
            if (prep.multiple) {
                continue;
            }
            // Keeps later indexing inside Apuestas and the winner arrays whatever the record
            // holds; a negative count becomes 0 bets.
            prep.betCount = std::clamp<int>(p.NumApuestas, 0, domain::kMaxBetsPerPena);
            prep.maskOffset = m_masks.size();
            prep.regular = true;
            for (int b = 0; b < prep.betCount; ++b) {
                std::uint64_t m = 0;
                for (std::size_t e = 0; e < 6; ++e) {
                    const int n = p.Apuestas[static_cast<std::size_t>(b)][e];
                    if (n < domain::kLowestNumber || n > domain::kHighestNumber) {
                        prep.regular = false;
                    }
                    m |= numberBit(n);
                }
                // Fewer than 6 bits means a repeated number: 5, 5, 12, 20, 31, 44 sets 5 bits. One
                // such bet sends the whole peña through betHits() instead of the masks.
                prep.regular = prep.regular && std::popcount(m) == 6;
                m_masks.push_back(m);
            }
        }
    }

    /// Room for a block per draw and selected peña of the kind (at most a few tens of MB; the
    /// pages left unused are never touched).
    void reserveBlocks(ScrutinyList& list, bool multiples) const
    {
        const auto penaCount = static_cast<std::size_t>(
            std::count_if(m_prep.begin(), m_prep.end(), [multiples](const PenaPrep& p) {
                return p.selected && p.multiple == multiples;
            }));
        // Limits the request to 4,194,304 blocks; 200 peñas over 3000 draws ask for 600,000.
        constexpr std::size_t kMaxReserve = std::size_t{1} << 22;
        list.reserveBlocks(std::min(kMaxReserve, penaCount * static_cast<std::size_t>(m_count)));
    }

    bool shows(const PenaRecord& p, const PenaPrep& prep, const DrawRecord& d, int weekday) const
    {
        // Without "Histórico" a peña shows no draw before its creation.
        if (!m_opt.historico && p.Dia1 > d.drawDate) {
            return false;
        }
        return prep.playDay == 0 || prep.playDay == weekday;
    }

    /// Draws older than the window that arrived since the last count (an update or an import
    /// brings many at once, the views show only the newest): counted now, without rows, so every
    /// draw later than Dia2 is counted exactly once whatever the window shows.
    void countOlderDraws(bool multiples)
    {
        // With an empty window the loops never move Dia2, so draws counted here would be counted
        // again by the next run.
        if (m_count == 0) {
            return;
        }
        for (std::size_t j = 0; j < m_penaCount; ++j) {
            const PenaPrep& prep = m_prep[j];
            if (prep.multiple != multiples || !prep.selected || prep.playDay < 0) {
                continue;
            }
            PenaRecord& p = m_penas[j];
            for (const DrawRecord& d : m_older) {
                // Leaves out draws already counted, draws from before the peña was created and
                // draws on a weekday it does not play. The "Histórico" option plays no part, as it
                // changes what is shown and not what is counted.
                if (d.drawDate <= p.Dia2 || d.drawDate < p.Dia1 ||
                    (prep.playDay != 0 && prep.playDay != domain::weekdayNumber(d.drawDate))) {
                    continue;
                }
                if (multiples) {
                    // The multiple's code gives how many numbers to read from the first bet row.
                    const int n = domain::multipleNumberCount(p.NumApuestas);
                    const BetHits h = betHits(p.Apuestas[0].data(), n, d);
                    if (multipleHasPrize(p.NumApuestas, h.hits)) {
                        for (const BreakdownLine& line :
                             breakdownLines(p.NumApuestas, h.hits, h.complementario)) {
                            addToCounter(p, domain::premiosIndex(line.prize), line.amount);
                        }
                    }
                    continue;
                }
                countSimpleDraw(p, prep, d);
            }
        }
    }

    // Adds 1 per winning bet to the counter of its category. Both branches must give the same
    // counts: masks for regular peñas, number by number for the rest.
    void countSimpleDraw(PenaRecord& p, const PenaPrep& prep, const DrawRecord& d)
    {
        if (prep.regular) {
            const std::uint64_t* masks = m_masks.data() + prep.maskOffset;
            const std::uint64_t complBit = numberBit(d.complementario());
            const int found = findWinners(masks, prep.betCount, winningMask(d),
                                          m_winnerIndex.data(), m_winnerHits.data());
            for (int i = 0; i < found; ++i) {
                // Found winners are listed by position, so the bet index has to be looked up
                // before its mask can be tested for the complementario.
                const int b = m_winnerIndex[static_cast<std::size_t>(i)];
                const bool compl5 = (masks[b] & complBit) != 0;
                addToCounter(p,
                             domain::premiosIndex(domain::prizeClass(
                                 m_winnerHits[static_cast<std::size_t>(i)], compl5)),
                             1);
            }
            return;
        }
        for (int b = 0; b < prep.betCount; ++b) {
            const BetHits h = betHits(p.Apuestas[static_cast<std::size_t>(b)].data(), 6, d);
            if (h.hits >= 3) {
                addToCounter(p, domain::premiosIndex(domain::prizeClass(h.hits, h.complementario)),
                             1);
            }
        }
    }

    /// The oldest draw of the run moves Dia2 to the newest draw's date, so every draw of the
    /// run newer than the old Dia2 was counted once.
    void moveDia2(PenaRecord& p, int k) const
    {
        // Index 0 is the last one visited. Until then Dia2 keeps its old value, which the counting
        // tests rely on: with Dia2 at 100 and draws on 106, 103 and 101, all three are later than
        // 100 and count, and then Dia2 becomes 106. Moving it at the first draw would drop the
        // other two.
        if (k == 0 && p.Dia2 != m_newestDate) {
            p.Dia2 = m_newestDate;
        }
    }

    /// One block of ListView2; returns whether a bet won.
    bool simpleBlock(std::size_t j, int k, const DrawRecord& d, std::uint64_t winning)
    {
        PenaRecord& p = m_penas[j];
        const PenaPrep& prep = m_prep[j];
        ScrutinyList& list = m_result.simple;
        list.openBlock(static_cast<int>(j), k);
        // With "Histórico" ticked, a block can show prizes from before Dia1, and a repeated run
        // shows prizes counted earlier; neither may reach the counters again.
        const bool counted = d.drawDate > p.Dia2 && d.drawDate >= p.Dia1;
        const bool winnersOnly = m_opt.soloPremio;
        bool blockPrize = false;
        // Shared by both ways of finding hits. Bets are added one by one only when just the
        // winners are shown; otherwise all of them are added together after the search.
        const auto onPrize = [&](int b, int hits, bool complementario) {
            blockPrize = true;
            if (counted) {
                addToCounter(p, domain::premiosIndex(domain::prizeClass(hits, complementario)), 1);
            }
            if (winnersOnly) {
                list.addBet(b);
            }
        };
        // A print run takes the other branch even for a regular peña, because it needs the hits of
        // the losing bets as well and prints the bets in order.
        if (prep.regular && !m_print) {
            // The common case: hits by bit masks, the complementario only looked at for 5 hits.
            const std::uint64_t* masks = m_masks.data() + prep.maskOffset;
            const std::uint64_t complBit = numberBit(d.complementario());
            const int found = findWinners(masks, prep.betCount, winning, m_winnerIndex.data(),
                                          m_winnerHits.data());
            for (int i = 0; i < found; ++i) {
                const int b = m_winnerIndex[static_cast<std::size_t>(i)];
                onPrize(b, m_winnerHits[static_cast<std::size_t>(i)], (masks[b] & complBit) != 0);
            }
        } else {
            for (int b = 0; b < prep.betCount; ++b) {
                const BetHits h = betHits(p.Apuestas[static_cast<std::size_t>(b)].data(), 6, d);
                if (h.hits >= 3) {
                    onPrize(b, h.hits, h.complementario);
                }
                if (m_print) {
                    printSimpleBet(j, k, d, b, h);
                }
            }
        }
        if (!winnersOnly) {
            list.addAllBets(prep.betCount);
        } else if (prep.betCount > 0 && !blockPrize) {
            list.removeBlock();
        }
        return blockPrize;
    }

    // Headings are printed on demand, just before the first bet that needs them: the title once,
    // the draw line when the draw changes, the peña line when either changes. Thus a peña or draw
    // whose bets are all filtered out leaves no heading.
    void printSimpleBet(std::size_t j, int k, const DrawRecord& d, int b, const BetHits& h)
    {
        if ((m_opt.soloPremio && h.hits < 3) || !m_print->fits()) {
            return;
        }
        printing::LinePrinter& out = m_print->printer;
        const auto jj = static_cast<int>(j);
        // The draw is compared too, since the same peña can be the next one printed under another
        // draw and needs its heading again.
        if (jj != m_lastPrintedPena || k != m_lastPrintedDraw) {
            if (k != m_lastPrintedDraw) {
                m_print->printedAnything = true;
                if (!m_simpleTitlePrinted) {
                    out.setFont(kTitleSize, true);
                    out.print(kSimpleTitleX, "PEÑAS SENCILLAS / REDUCIDAS");
                    out.setFont(kTitleSize, false);
                    m_simpleTitlePrinted = true;
                }
                m_print->drawLine(d);
                m_lastPrintedDraw = k;
            }
            out.emptyLine();
            out.print(kPenaLineX, penaLine(m_penas[j]));
            m_lastPrintedPena = jj;
        }
        std::string line;
        for (std::size_t e = 0; e < 6; ++e) {
            appendNumber(line, m_penas[j].Apuestas[static_cast<std::size_t>(b)][e]);
        }
        const domain::PrizeClass prize = domain::prizeClass(h.hits, h.complementario);
        if (prize != domain::PrizeClass::None) {
            line += "  " + prizeMessage(prize);
        }
        out.print(kBetLineX, line);
    }

    /// One block of ListView4.
    void multipleBlock(std::size_t j, int k, const DrawRecord& d)
    {
        PenaRecord& p = m_penas[j];
        ScrutinyList& list = m_result.multiple;
        list.openBlock(static_cast<int>(j), k);
        const int n = domain::multipleNumberCount(p.NumApuestas);
        const BetHits h = betHits(p.Apuestas[0].data(), n, d);
        // The row of the bet itself, which also carries the first breakdown line; desglose() adds
        // the rest.
        list.addRow();
        const bool prize = multipleHasPrize(p.NumApuestas, h.hits);
        std::span<const BreakdownLine> lines;
        int extraRows = 0;
        if (prize) {
            lines = desglose(p, d, h);
            // Must match the rows desglose() adds: three lines give 2 extra rows, and a 503 with
            // one line gives 1 - 1 + 1 = 1, the empty closing row.
            extraRows = static_cast<int>(lines.size()) - 1 + (p.NumApuestas == 503 ? 1 : 0);
        }
        if (m_opt.soloPremio && !prize) {
            list.removeBlock();
        }
        if (m_print) {
            printMultipleBet(j, k, d, n, prize, lines, extraRows);
        }
    }

    /// desglose(h): the alert, the breakdown lines (the first on the bet row, each further one on
    /// a row of its own), and the counters when the draw was not counted before.
    std::span<const BreakdownLine> desglose(PenaRecord& p, const DrawRecord& d, const BetHits& h)
    {
        ScreenState& s = m_result.screen;
        // Mode 0 becomes 2 and starts the clock; mode 1, left by a simple prize, becomes 3. Modes
        // 2 and 3 stay as they are, so further prizes change nothing.
        if (s.noticeShown) {
            if (s.alertMode == 0) {
                s.alertRunning = true;
                s.alertMode = 2;
            } else if (s.alertMode == 1 || s.alertMode == 3) {
                s.alertMode = 3;
            }
        }
        const auto lines = breakdownLines(p.NumApuestas, h.hits, h.complementario);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            nuevafila();
        }
        if (p.NumApuestas == 503) {
            // The five-number multiple's breakdown ends with an empty row.
            nuevafila();
        }
        // The same test as for simple peñas; it works because Dia2 stays unchanged until the
        // oldest draw of the window is done.
        if (d.drawDate > p.Dia2 && d.drawDate >= p.Dia1) {
            for (const BreakdownLine& line : lines) {
                addToCounter(p, domain::premiosIndex(line.prize), line.amount);
            }
        }
        return lines;
    }

    /// nuevafila: one more row in ListView4 for a further breakdown line.
    void nuevafila() { m_result.multiple.addRow(); }

    void printMultipleBet(std::size_t j, int k, const DrawRecord& d, int n, bool prize,
                          std::span<const BreakdownLine> lines, int extraRows)
    {
        if ((m_opt.soloPremio && !prize) || !m_print->fits()) {
            return;
        }
        printing::LinePrinter& out = m_print->printer;
        if (k != m_lastPrintedMultipleDraw) {
            if (!m_multipleTitlePrinted) {
                // When no simple bet was printed, the first page is still free and has its logo
                // from PrintState, so the title goes there.
                if (m_print->printedAnything) {
                    // The multiples start on a page of their own, with the logo again.
                    out.newPage();
                    out.picture(kLogoPicture, kLogoX, kLogoY, kLogoWidth, kLogoHeight);
                    out.setY(kFirstLineY);
                }
                out.setFont(kTitleSize, true);
                out.print(kMultipleTitleX, "PEÑAS MÚLTIPLES");
                out.setFont(kTitleSize, false);
                m_multipleTitlePrinted = true;
            }
            // Set after the page test above; set earlier, it would force a new page and leave the
            // first one with just a logo.
            m_print->printedAnything = true;
            m_print->drawLine(d);
            m_lastPrintedMultipleDraw = k;
        }
        // A multiple has one bet per draw, so its peña line needs no check for repetition.
        out.emptyLine();
        out.print(kPenaLineX, penaLine(m_penas[j]));
        std::string line;
        for (int e = 0; e < n; ++e) {
            appendNumber(line, m_penas[j].Apuestas[0][static_cast<std::size_t>(e)]);
        }
        line += "  ";
        if (!lines.empty()) {
            line += lines[0].text;
        }
        out.print(kBetLineX, line);
        // For 503 the last index equals lines.size(), and the empty string printed there gives the
        // blank closing row.
        for (int r = 1; r <= extraRows; ++r) {
            const auto i = static_cast<std::size_t>(r);
            out.print(kContinuationX,
                      i < lines.size() ? std::string(lines[i].text) : std::string());
        }
    }

    std::vector<PenaRecord>& m_penas;
    const ScrutinyOptions& m_opt;
    ScrutinyResult& m_result;
    std::span<const DrawRecord> m_window;
    std::span<const DrawRecord> m_older; ///< the archive's draws before the window
    int m_count = 0;
    std::size_t m_penaCount = 0;
    domain::DayCount m_newestDate = 0;
    std::vector<PenaRecord> m_original;
    std::shared_ptr<const ScrutinySnapshot> m_snapshot;
    std::vector<PenaPrep> m_prep;
    // Bet masks of all simple peñas, one after another; PenaPrep::maskOffset tells where each peña
    // starts.
    std::vector<std::uint64_t> m_masks;
    // Scratch space for findWinners(), not initialised: just the entries below the returned count
    // have meaning. The byte type holds any bet index while kMaxBetsPerPena is at most 256.
    std::array<std::uint8_t, domain::kMaxBetsPerPena> m_winnerIndex;
    std::array<std::uint8_t, domain::kMaxBetsPerPena> m_winnerHits;

    // Null unless this is a print run; the block methods test it to decide whether to lay out
    // lines.
    std::unique_ptr<PrintState> m_print;
    bool m_simpleTitlePrinted = false;
    bool m_multipleTitlePrinted = false;
    // -1 matches no real index, so the first bet printed gets its headings.
    int m_lastPrintedPena = -1;
    int m_lastPrintedDraw = -1;
    int m_lastPrintedMultipleDraw = -1;
};

using RunFunction = ScrutinyResult (*)(std::span<const DrawRecord>, std::vector<PenaRecord>&,
                                       const ScrutinyOptions&);

/// Reads the peña file, runs, and stores the changed counters and Dia2 in one atomic step.
ScrutinyResult runOnFiles(const storage::DrawArchive& archive, storage::PenaFile& penaFile,
                          const ScrutinyOptions& options, RunFunction run)
{
    std::vector<std::uint8_t> bytes;
    (void)storage::readWholeFile(penaFile.filePath(), bytes);
    // The division leaves out an incomplete record at the end, but its bytes stay in the buffer
    // and are written back unchanged. An empty buffer gives no peñas, hence no updates and no
    // write.
    const std::size_t count =
        std::min<std::size_t>(bytes.size() / PenaRecord::kSize, storage::PenaFile::kMaxPenas);
    std::vector<PenaRecord> penas;
    penas.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        penas.push_back(storage::decodePena(
            std::span(bytes).subspan(i * PenaRecord::kSize, PenaRecord::kSize)));
    }
    ScrutinyResult result = run(archive.draws(), penas, options);
    // Nothing to store: the file is not touched and `saved` keeps its initial value.
    if (result.updatedPenas.empty()) {
        return result;
    }
    // Only the counters and Dia2 change; every other byte of the file stays as it was.
    for (const int n : result.updatedPenas) {
        const PenaRecord& p = penas[static_cast<std::size_t>(n - 1)];
        // A view into the file's buffer, so the writes below patch it directly. Record number 3
        // starts at 2 * kSize.
        const auto record = std::span(bytes).subspan(
            static_cast<std::size_t>(n - 1) * PenaRecord::kSize, PenaRecord::kSize);
        // Index 3 goes to offset 8264 and index 7 to 8272; entries 0 to 2 are not written.
        for (std::size_t i = 3; i <= 7; ++i) {
            storage::binary::putI16(record, kPremiosOffset + 2 * (i - 3), p.Premios[i]);
        }
        storage::binary::putF64(record, kDia2Offset, static_cast<double>(p.Dia2));
    }
    // One rename replaces the file: after a crash or a killed process at any moment the file holds
    // either no change of this run or all of them, so no draw is counted twice or lost.
    const std::filesystem::path target = penaFile.filePath();
    // Placed in the target's own directory, because a rename is atomic only within one file
    // system.
    const std::filesystem::path temporary = target.parent_path() / storage::PenaFile::kTempName;
    result.saved = storage::replaceFileAtomically(target, temporary, bytes);
    if (result.saved) {
        // Reopens a file that was in use so that it works on the new contents. A failed reopening
        // replaces the outcome and is reported like a failed save.
        if (penaFile.isOpen()) {
            penaFile.close();
            result.saved = penaFile.open();
        }
    }
    // If the replacement itself failed, the file keeps its old counters and old Dia2 together, so
    // the next run counts the same draws again without doubling them.
    if (!result.saved) {
        result.messages.push_back(
            session::storageFailureMessage(result.saved, "guardar los premios de las peñas"));
    }
    return result;
}

} // namespace

ScrutinyResult runEscruta(std::span<const DrawRecord> draws, std::vector<PenaRecord>& penas,
                          const ScrutinyOptions& options)
{
    ScrutinyResult result;
    Run run(draws, penas, options, result);
    result.simpleRan = true;
    if (options.printMode) {
        run.startPrinting();
    }
    if (run.hasDraws()) {
        if (run.simple()) {
            run.multiple();
        }
    }
    // Called even without draws, so that a print run over an empty window still gets its message.
    run.finishPrinting();
    run.collectUpdates();
    return result;
}

// Never starts printing, and leaves simpleRan false. Without draws the loop does not run and the
// list stays empty.
ScrutinyResult runEscruta2(std::span<const DrawRecord> draws, std::vector<PenaRecord>& penas,
                           const ScrutinyOptions& options)
{
    ScrutinyResult result;
    Run run(draws, penas, options, result);
    run.multiple();
    run.collectUpdates();
    return result;
}

ScrutinyResult escruta(const storage::DrawArchive& archive, storage::PenaFile& penaFile,
                       const ScrutinyOptions& options)
{
    return runOnFiles(archive, penaFile, options, runEscruta);
}

ScrutinyResult escruta2(const storage::DrawArchive& archive, storage::PenaFile& penaFile,
                        const ScrutinyOptions& options)
{
    return runOnFiles(archive, penaFile, options, runEscruta2);
}

} // namespace kalibet::scrutiny
