#include "printing/printjob.h"
#include "scrutiny/escruta.h"
#include "scrutinyfixture.h"

#include <gtest/gtest.h>

namespace printing = kalibet::printing;
namespace op = kalibet::printing::op;
using printing::PrintOp;
using namespace kalibet::scrutiny;
using namespace kalibet::testing::scrutiny;
using kalibet::storage::DrawRecord;
using kalibet::storage::PenaRecord;

namespace {

/// The listing as it should come out, written the way the listing prints: a line position that
/// moves down by the line height of the current type size.
class Expected
{
public:
    Expected() { logo(); }
    void logo()
    {
        ops.emplace_back(op::Picture{"logo", 0, 5, 60, 30});
        y = 40;
    }
    void newPage()
    {
        ops.emplace_back(op::NewPage{});
        logo();
    }
    void font(double size, bool bold = false)
    {
        m_size = size;
        ops.emplace_back(op::SetFont{"Arial", size, bold});
    }
    void text(double x, const std::string& t)
    {
        ops.emplace_back(op::Text{x, y, t});
        y += printing::lineHeightMm(m_size);
    }
    void empty() { y += printing::lineHeightMm(m_size); }
    /// The title a kind of listing opens with: bold at 22 points, then an empty line.
    void title(double x, const std::string& t)
    {
        font(22, true);
        text(x, t);
        font(22);
        empty();
    }
    /// A draw's line at 18 points, then the listing's type and an empty line.
    void drawLine(const std::string& line)
    {
        font(18);
        text(20, line);
        font(8.2);
        empty();
    }

    std::vector<PrintOp> ops;
    double y = 0;

private:
    double m_size = 10;
};

void expectOps(const printing::PrintJob& job, const std::vector<PrintOp>& want)
{
    const auto& got = job.operations();
    for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
        if (i >= got.size() || i >= want.size()) {
            ADD_FAILURE() << "operation " << i << ": got "
                          << (i < got.size() ? printing::describe(got[i]) : "nothing") << ", want "
                          << (i < want.size() ? printing::describe(want[i]) : "nothing");
            continue;
        }
        const auto* gt = std::get_if<op::Text>(&got[i]);
        const auto* wt = std::get_if<op::Text>(&want[i]);
        const bool same = gt != nullptr && wt != nullptr
                              ? gt->text == wt->text && std::abs(gt->x - wt->x) < 1e-9 &&
                                    std::abs(gt->y - wt->y) < 1e-9
                              : got[i] == want[i];
        EXPECT_TRUE(same) << "operation " << i << ": got " << printing::describe(got[i])
                          << ", want " << printing::describe(want[i]);
    }
}

ScrutinyOptions printOptions(int count)
{
    ScrutinyOptions o;
    o.count = count;
    o.printMode = true;
    return o;
}

const std::string kThreeMsg = "¡¡ Premio !! Has acertado 3 números.";

} // namespace

// --- LinePrinter
// -----------------------------------------------------------------------------------

TEST(LinePrinter, LinesMoveDownAndBreakPages)
{
    printing::PrintJob job;
    printing::LinePrinter out(job, {100, 10}, "Arial");
    out.setFont(18, false);
    const double h = printing::lineHeightMm(18);
    EXPECT_NEAR(h, 18 * 1.15 * 25.4 / 72, 1e-12);
    out.setY(100 - 1.5 * h);
    out.print(20, "uno"); // fits
    out.emptyLine();      // would not fit: new page, then the empty line
    out.print(30, "dos");
    const std::vector<PrintOp> want = {op::SetFont{"Arial", 18, false},
                                       op::Text{20, 100 - 1.5 * h, "uno"}, op::NewPage{},
                                       op::Text{30, 10 + h, "dos"}};
    EXPECT_EQ(job.operations(), want);
    EXPECT_EQ(job.pageCount(), 2);
    EXPECT_EQ(out.pages(), 2);
    EXPECT_NEAR(out.y(), 10 + 2 * h, 1e-12);
}

TEST(LinePrinter, OperationsAndDescriptions)
{
    printing::PrintJob job;
    EXPECT_EQ(job.pageCount(), 0);
    job.line(1, 2, 3, 4);
    job.rect(5, 6, 7, 8);
    job.fillRect(1, 1, 2, 2, {255, 0, 0});
    job.picture("logo", 0, 5, 60, 30);
    job.newPage();
    job.setFont("Arial", 8.2, true);
    job.text(30, 40.5, "PEÑA");
    std::vector<std::string> got;
    for (const PrintOp& o : job.operations()) {
        got.push_back(printing::describe(o));
    }
    const std::vector<std::string> want = {"Line(1.00, 2.00, 3.00, 4.00)",
                                           "Rect(5.00, 6.00, 7.00, 8.00)",
                                           "FillRect(1.00, 1.00, 2.00, 2.00, rgb(255,0,0))",
                                           "Picture(logo, 0.00, 5.00, 60.00, 30.00)",
                                           "NewPage",
                                           "SetFont(Arial, 8.20, bold)",
                                           "Text(30.00, 40.50, \"PEÑA\")"};
    EXPECT_EQ(got, want);
    EXPECT_EQ(job.pageCount(), 2);
}

// --- The printed scrutiny listing ----------------------------------------------------------------

// One simple peña over two draws, operation by operation.
TEST(ScrutinyListing, SimpleBlocks)
{
    std::vector<DrawRecord> draws = {makeDraw(kTuesday, {40, 41, 42, 43, 44, 45}, 46, -1),
                                     makeDraw(kTuesday + 1, {40, 41, 42, 43, 44, 45}, 46, 7)};
    std::vector<PenaRecord> penas = {
        simplePena("Uno", {{40, 41, 42, 1, 2, 3}, {1, 2, 3, 4, 5, 6}})};
    const ScrutinyResult r = runEscruta(draws, penas, printOptions(2));
    ASSERT_TRUE(r.printJob.has_value());
    EXPECT_TRUE(r.messages.empty());

    const std::string pena = "PEÑA " + padded("Uno");
    const std::string bet1 = "  40  41  42    1    2    3  " + kThreeMsg;
    const std::string bet2 = "    1    2    3    4    5    6";
    Expected e;
    e.title(50, "PEÑAS SENCILLAS / REDUCIDAS");
    e.drawLine("Sorteo del 09/12/2026  40-41-42-43-44-45  C:46  R:7");
    e.text(30, pena);
    e.text(30, bet1);
    e.text(30, bet2);
    // The next draw of the same peña: a new draw line and the peña line again, no title.
    e.empty();
    e.drawLine("Sorteo del 08/12/2026  40-41-42-43-44-45  C:46  R:-1");
    e.text(30, pena);
    e.text(30, bet1);
    e.text(30, bet2);
    expectOps(*r.printJob, e.ops);
}

// A multiple block after a simple listing: a new page with the logo, then its title and block.
TEST(ScrutinyListing, MultipleBlockAfterSimple)
{
    const std::vector<DrawRecord> draws = {makeDraw(kTuesday, {1, 2, 3, 4, 5, 10}, 7)};
    std::vector<PenaRecord> penas = {simplePena("Uno", {{1, 2, 3, 20, 21, 22}}),
                                     multiplePena("Multi", 501, {1, 2, 3, 4, 5, 6, 7})};
    const ScrutinyResult r = runEscruta(draws, penas, printOptions(1));
    ASSERT_TRUE(r.printJob.has_value());

    const std::string drawLine = "Sorteo del 08/12/2026  1-2-3-4-5-10  C:7  R:4";
    Expected e;
    e.title(50, "PEÑAS SENCILLAS / REDUCIDAS");
    e.drawLine(drawLine);
    e.text(30, "PEÑA " + padded("Uno"));
    e.text(30, "    1    2    3  20  21  22  " + kThreeMsg);
    e.newPage();
    e.title(70, "PEÑAS MÚLTIPLES");
    e.drawLine(drawLine);
    e.text(30, "PEÑA " + padded("Multi"));
    e.text(30,
           "    1    2    3    4    5    6    7  ¡¡ Premio !! Tienes 5 apuestas de 4 aciertos.");
    e.text(83.3, "¡¡ Premio !! Tienes 1 apuesta de 5 aciertos.");
    e.text(83.3, "¡¡ Premio !! Tienes 1 apuesta de 5 aciertos + C.");
    expectOps(*r.printJob, e.ops);
    EXPECT_EQ(r.printJob->pageCount(), 2);
}

// Multiples alone stay on the first page; the five-number multiple ends with an empty line, and
// "Ver sólo si hay premio" leaves out the bets without a prize.
TEST(ScrutinyListing, MultiplesOnlyWithSoloPremio)
{
    const std::vector<DrawRecord> draws = {makeDraw(kTuesday, {1, 2, 20, 21, 22, 23}, 30, 0)};
    std::vector<PenaRecord> penas = {multiplePena("Cinco", 503, {1, 2, 3, 4, 5}),
                                     multiplePena("Nada", 501, {40, 41, 42, 43, 44, 45, 46})};
    ScrutinyOptions o = printOptions(1);
    o.soloPremio = true;
    const ScrutinyResult r = runEscruta(draws, penas, o);
    ASSERT_TRUE(r.printJob.has_value());
    Expected e;
    e.title(70, "PEÑAS MÚLTIPLES");
    e.drawLine("Sorteo del 08/12/2026  1-2-20-21-22-23  C:30  R:0");
    e.text(30, "PEÑA " + padded("Cinco"));
    e.text(30, "    1    2    3    4    5  ¡¡ Premio !! Tienes 4 apuestas de 3 aciertos.");
    e.text(83.3, "");
    expectOps(*r.printJob, e.ops);
}

// Nothing to print: the job is discarded after the "Listado vacío" message.
TEST(ScrutinyListing, NothingToPrint)
{
    const std::vector<DrawRecord> draws = {makeDraw(kTuesday, {40, 41, 42, 43, 44, 45}, 46)};
    std::vector<PenaRecord> penas = {simplePena("Uno", {{1, 2, 3, 4, 5, 6}}),
                                     multiplePena("Multi", 501, {1, 2, 3, 4, 5, 6, 7})};
    ScrutinyOptions o = printOptions(1);
    o.soloPremio = true;
    const ScrutinyResult r = runEscruta(draws, penas, o);
    EXPECT_FALSE(r.printJob.has_value());
    EXPECT_EQ(r.messages, std::vector<kalibet::session::Message>{emptyListingMessage()});

    // Without print mode there is neither job nor message.
    o.printMode = false;
    const ScrutinyResult quiet = runEscruta(draws, penas, o);
    EXPECT_FALSE(quiet.printJob.has_value());
    EXPECT_TRUE(quiet.messages.empty());
}

// A listing too long for any printer is discarded with a message; the run itself is complete.
TEST(ScrutinyListing, TooLongIsDiscarded)
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 60; ++i) {
        draws.push_back(makeDraw(kTuesday + i, {40, 41, 42, 43, 44, 45}, 46));
    }
    std::vector<std::array<int, 6>> bets(205, {40, 41, 42, 1, 2, 3});
    std::vector<PenaRecord> penas = {simplePena("Uno", bets)};
    ScrutinyOptions o = printOptions(60);
    o.page = {8, 0}; // two lines of 8.2-point type a page: 60 x 205 bets pass the limit
    const ScrutinyResult r = runEscruta(draws, penas, o);
    EXPECT_FALSE(r.printJob.has_value());
    EXPECT_EQ(r.messages, std::vector<kalibet::session::Message>{listingTooLongMessage()});
    EXPECT_EQ(r.simple.rowCount(), 60U * (3 + 205));
    EXPECT_EQ(penas[0].Premios[3], 60 * 205);

    // The same listing on a real page fits.
    o.page = {};
    std::vector<PenaRecord> fresh = {simplePena("Uno", bets)};
    const ScrutinyResult fits = runEscruta(draws, fresh, o);
    ASSERT_TRUE(fits.printJob.has_value());
    EXPECT_LE(fits.printJob->pageCount(), kMaxPrintPages);
    EXPECT_GT(fits.printJob->pageCount(), 100);
}
