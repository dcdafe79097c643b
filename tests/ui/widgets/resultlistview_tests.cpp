#include "general/scrutinymodel.h"
#include "uifixture.h"
#include "uitestmain.h"
#include "widgets/resultlistview.h"

#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using namespace kalibet;
using testing::cellColour;
using testing::cellText;
using testing::makeDraw;
using testing::makeSimplePena;

namespace {

constexpr int kPenas = 20;
constexpr int kBets = 205;
constexpr int kDraws = 9000;
constexpr int kRowsPerBlock = 3 + kBets;
const domain::DayCount kFirstDay = domain::dayCountFromCivil(1988, 2, 28);
const QColor kRed(255, 0, 0);

/// Draw d: the six numbers 1 + (d + k) % 49, k = 0..5 (all distinct).
storage::DrawRecord drawOf(int d)
{
    std::array<std::int16_t, 8> n{};
    for (int k = 0; k < 6; ++k) {
        n[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(1 + (d + k * 7) % 49);
    }
    n[6] = static_cast<std::int16_t>(1 + (d + 45) % 49);
    n[7] = static_cast<std::int16_t>(d % 10);
    return makeDraw(kFirstDay + d, n);
}

/// The list of every bet of 20 peñas of 205 bets for 9,000 draws: 37.4 million rows, of which the
/// very last is bet 205 of "P19" against the last draw, with five of its numbers winning.
std::shared_ptr<scrutiny::ScrutinySnapshot> bigSnapshot()
{
    auto snapshot = std::make_shared<scrutiny::ScrutinySnapshot>();
    for (int d = 0; d < kDraws; ++d) {
        snapshot->draws.push_back(drawOf(d));
    }
    const storage::DrawRecord& last = snapshot->draws.back();
    for (int p = 0; p < kPenas; ++p) {
        std::vector<std::array<std::int16_t, 6>> bets(
            kBets, std::array<std::int16_t, 6>{2, 4, 6, 8, 10, 12});
        bets.back() = {last.numbers[0], last.numbers[1], last.numbers[2],
                       last.numbers[3], last.numbers[4], 48};
        std::sort(bets.back().begin(), bets.back().end());
        snapshot->penas.push_back(
            makeSimplePena("P" + std::to_string(p), bets, "Todos", kFirstDay));
    }
    return snapshot;
}

scrutiny::ScrutinyList bigList(std::shared_ptr<const scrutiny::ScrutinySnapshot> snapshot)
{
    scrutiny::ScrutinyList list(scrutiny::ListKind::Simple, std::move(snapshot), false);
    list.reserveBlocks(std::size_t{kDraws} * kPenas);
    for (int d = 0; d < kDraws; ++d) {
        for (int p = 0; p < kPenas; ++p) {
            list.openBlock(p, d);
            list.addAllBets(kBets);
        }
    }
    return list;
}

/// Does the viewport show a red pixel in row `line` (0 = top line) of column `column`?
bool redInCell(ui::ResultListView& view, int line, int column)
{
    const QImage image = view.viewport()->grab().toImage();
    const int x0 = view.header()->sectionViewportPosition(column);
    const int x1 = x0 + view.header()->sectionSize(column);
    const int y0 = line * view.rowHeight();
    for (int y = y0; y < y0 + view.rowHeight() && y < image.height(); ++y) {
        for (int x = std::max(0, x0); x < x1 && x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class ResultListViewTests : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void scrollBarCoversTheWholeList();
    void endShowsTheLastRowWithItsColours();
    void keysLandWhereTheyShould_data();
    void keysLandWhereTheyShould();
    void wheelScrollsThreeRows();
    void newListStartsAtTheTop();
    void clickSelectsTheRowUnderThePointer();

private:
    void showView();

    std::shared_ptr<scrutiny::ScrutinySnapshot> m_snapshot;
    std::unique_ptr<ui::ScrutinyListModel> m_model;
    std::unique_ptr<ui::ResultListView> m_view;
};

void ResultListViewTests::initTestCase()
{
    m_snapshot = bigSnapshot();
    m_model = std::make_unique<ui::ScrutinyListModel>(scrutiny::ListKind::Simple);
    m_model->setList(bigList(m_snapshot));
    QCOMPARE(m_model->rowCount(), kDraws * kPenas * kRowsPerBlock);
    showView();
}

void ResultListViewTests::showView()
{
    m_view = std::make_unique<ui::ResultListView>();
    m_view->setModel(m_model.get());
    m_view->setColumnWidth(0, 12);
    for (int c = 1; c < 7; ++c) {
        m_view->setColumnWidth(c, 34);
    }
    m_view->header()->setStretchLastSection(true);
    m_view->resize(640, 420);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void ResultListViewTests::scrollBarCoversTheWholeList()
{
    const QScrollBar* bar = m_view->verticalScrollBar();
    const int page = m_view->pageRowCount();
    QVERIFY(page > 5);
    QCOMPARE(page, m_view->viewport()->height() / m_view->rowHeight());
    QCOMPARE(bar->pageStep(), page);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->maximum(), m_model->rowCount() - page);
    QCOMPARE(m_view->header()->count(), 8);
    QCOMPARE(m_view->header()->model()->headerData(7, Qt::Horizontal).toString(),
             QStringLiteral("Comentario"));
}

void ResultListViewTests::endShowsTheLastRowWithItsColours()
{
    QTest::keyClick(m_view.get(), Qt::Key_End);
    const int last = m_model->rowCount() - 1;
    QCOMPARE(m_view->currentRow(), last);
    QCOMPARE(m_view->topRow(), last - m_view->pageRowCount() + 1);
    const int lastLine = m_view->pageRowCount() - 1;
    QCOMPARE(m_view->rowAt(lastLine * m_view->rowHeight()), last);

    // The last row is bet 205 of the last peña against the last draw: five winning numbers in red
    // and the prize message for five.
    const storage::DrawRecord& draw = m_snapshot->draws.back();
    const auto& bet = m_snapshot->penas.back().Apuestas[kBets - 1];
    for (int c = 1; c <= 6; ++c) {
        const int number = bet[static_cast<std::size_t>(c - 1)];
        QCOMPARE(cellText(*m_model, last, c), QString::number(number));
        const bool winning = std::find(draw.numbers.begin(), draw.numbers.begin() + 6, number) !=
                             draw.numbers.begin() + 6;
        QCOMPARE(cellColour(*m_model, last, c) == kRed, winning);
    }
    QVERIFY(cellText(*m_model, last, 7).contains(QStringLiteral("5")));
    // The heading rows of its block: "PEÑA" and the padded name, then the draw's date.
    const int blockStart = last - kRowsPerBlock + 1;
    QVERIFY(cellText(*m_model, blockStart + 1, 7).startsWith(QStringLiteral("PEÑA P19")));

    // What is painted: the current row is highlighted, so move it away and look at the red marks.
    QTest::keyClick(m_view.get(), Qt::Key_Up);
    QCOMPARE(m_view->currentRow(), last - 1);
    m_view->viewport()->repaint();
    int winningColumn = 0;
    int plainColumn = 0;
    for (int c = 1; c <= 6; ++c) {
        (cellColour(*m_model, last, c) == kRed ? winningColumn : plainColumn) = c;
    }
    QVERIFY(redInCell(*m_view, lastLine, winningColumn));
    QVERIFY(!redInCell(*m_view, lastLine, plainColumn));
}

/// A place in the list: `pages` pages and `extra` rows from the top, or from the last row (for
/// the current row) or the last top row (for the top row) when `fromEnd`.
struct Place
{
    bool fromEnd = false;
    int pages = 0;
    int extra = 0;
};
Q_DECLARE_METATYPE(Place)

void ResultListViewTests::keysLandWhereTheyShould_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<Place>("current");
    QTest::addColumn<Place>("top");
    QTest::newRow("Home") << QList<int>{Qt::Key_End, Qt::Key_Home} << Place{} << Place{};
    QTest::newRow("Page Down") << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << Place{false, 1, 0}
                               << Place{false, 0, 1};
    QTest::newRow("two Page Down, one Page Up")
        << QList<int>{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}
        << Place{false, 1, 0} << Place{false, 1, 0};
    QTest::newRow("Down from Home")
        << QList<int>{Qt::Key_Home, Qt::Key_Down} << Place{false, 0, 1} << Place{};
    QTest::newRow("Up at the top stays")
        << QList<int>{Qt::Key_Home, Qt::Key_Up} << Place{} << Place{};
    QTest::newRow("Down at the end stays")
        << QList<int>{Qt::Key_End, Qt::Key_Down} << Place{true, 0, 0} << Place{true, 0, 0};
    QTest::newRow("Page Up from the end")
        << QList<int>{Qt::Key_End, Qt::Key_PageUp} << Place{true, -1, 0} << Place{true, 0, -1};
    QTest::newRow("Up from the end")
        << QList<int>{Qt::Key_End, Qt::Key_Up} << Place{true, 0, -1} << Place{true, 0, 0};
}

void ResultListViewTests::keysLandWhereTheyShould()
{
    QFETCH(QList<int>, keys);
    QFETCH(Place, current);
    QFETCH(Place, top);
    for (const int key : keys) {
        QTest::keyClick(m_view.get(), static_cast<Qt::Key>(key));
    }
    const int page = m_view->pageRowCount();
    const int last = m_model->rowCount() - 1;
    const int lastTop = last - page + 1;
    QCOMPARE(m_view->currentRow(),
             (current.fromEnd ? last : 0) + current.pages * page + current.extra);
    QCOMPARE(m_view->topRow(), (top.fromEnd ? lastTop : 0) + top.pages * page + top.extra);
    QVERIFY(m_view->currentRow() >= m_view->topRow());
    QVERIFY(m_view->currentRow() < m_view->topRow() + page);
}

void ResultListViewTests::wheelScrollsThreeRows()
{
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    const QPoint at = m_view->viewport()->rect().center();
    QWheelEvent wheel(at, m_view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_view->viewport(), &wheel);
    QCOMPARE(m_view->topRow(), QApplication::wheelScrollLines());
}

void ResultListViewTests::newListStartsAtTheTop()
{
    QTest::keyClick(m_view.get(), Qt::Key_End);
    ui::ScrutinyListModel small(scrutiny::ListKind::Simple);
    ui::ResultListView view;
    view.setModel(&small);
    view.resize(400, 300);
    scrutiny::ScrutinyList list(scrutiny::ListKind::Simple, m_snapshot, false);
    list.openBlock(0, 0);
    list.addAllBets(kBets);
    small.setList(std::move(list));
    QCOMPARE(view.verticalScrollBar()->maximum(), kRowsPerBlock - view.pageRowCount());
    view.setCurrentRow(100);
    QVERIFY(view.topRow() > 0);
    small.setList(scrutiny::ScrutinyList(scrutiny::ListKind::Simple, m_snapshot, false));
    QCOMPARE(view.currentRow(), -1);
    QCOMPARE(view.topRow(), 0);
    QCOMPARE(view.verticalScrollBar()->maximum(), 0);
}

void ResultListViewTests::clickSelectsTheRowUnderThePointer()
{
    QTest::keyClick(m_view.get(), Qt::Key_Home);
    QTest::keyClick(m_view.get(), Qt::Key_PageDown);
    const int top = m_view->topRow();
    QVERIFY(top > 0);
    QSignalSpy clicked(m_view.get(), &ui::ResultListView::rowClicked);
    QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {},
                      QPoint(50, 2 * m_view->rowHeight() + m_view->rowHeight() / 2));
    QCOMPARE(m_view->currentRow(), top + 2);
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toInt(), top + 2);
}

KALIBET_UI_TEST_MAIN(ResultListViewTests)
#include "resultlistview_tests.moc"
