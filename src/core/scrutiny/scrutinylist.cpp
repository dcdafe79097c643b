#include "scrutiny/scrutinylist.h"

#include <algorithm>

namespace kalibet::scrutiny {

namespace {
constexpr std::uint64_t kHeadingRows = 3;
}

ScrutinyList::ScrutinyList(ListKind kind, std::shared_ptr<const ScrutinySnapshot> snapshot,
                           bool winnersOnly)
    : m_kind(kind)
    , m_winnersOnly(winnersOnly && kind == ListKind::Simple)
    , m_snapshot(std::move(snapshot))
{}

Row ScrutinyList::row(std::size_t i) const
{
    Row r;
    if (i >= m_rowCount || m_blocks.empty()) {
        return r;
    }
    const auto it =
        std::upper_bound(m_blocks.begin(), m_blocks.end(), std::uint64_t{i},
                         [](std::uint64_t v, const Block& b) { return v < b.firstRow; });
    const Block& block = *(it - 1);
    const std::uint64_t offset = i - block.firstRow;
    r.pena = block.pena;
    r.draw = block.draw;
    if (offset < kHeadingRows) {
        r.kind = static_cast<RowKind>(offset);
        return r;
    }
    const std::uint64_t inBlock = offset - kHeadingRows;
    if (m_kind == ListKind::Multiple) {
        r.kind = inBlock == 0 ? RowKind::Bet : RowKind::Continuation;
        r.line = static_cast<int>(inBlock);
        return r;
    }
    r.kind = RowKind::Bet;
    r.bet = m_winnersOnly ? m_bets[block.firstBet + inBlock] : static_cast<int>(inBlock);
    return r;
}

std::size_t ScrutinyList::rowDataBytes() const
{
    return m_blocks.capacity() * sizeof(Block) + m_bets.capacity() * sizeof(std::uint8_t);
}

void ScrutinyList::openBlock(int pena, int draw)
{
    m_blocks.push_back(Block{m_rowCount, static_cast<std::uint32_t>(m_bets.size()),
                             static_cast<std::uint16_t>(pena), static_cast<std::uint16_t>(draw)});
    m_rowCount += kHeadingRows;
}

void ScrutinyList::addAllBets(int count)
{
    m_rowCount += static_cast<std::size_t>(std::max(count, 0));
}

void ScrutinyList::addBet(int bet)
{
    m_bets.push_back(static_cast<std::uint8_t>(bet));
    ++m_rowCount;
}

void ScrutinyList::addRow()
{
    ++m_rowCount;
}

void ScrutinyList::removeBlock()
{
    if (m_blocks.empty()) {
        return;
    }
    const Block& last = m_blocks.back();
    m_rowCount = last.firstRow;
    m_bets.resize(last.firstBet);
    m_blocks.pop_back();
}

void ScrutinyList::shrink()
{
    // Copying costs time; only worth it when more than half the room is unused.
    if (m_blocks.capacity() > 2 * m_blocks.size()) {
        m_blocks.shrink_to_fit();
    }
    if (m_bets.capacity() > 2 * m_bets.size()) {
        m_bets.shrink_to_fit();
    }
}

} // namespace kalibet::scrutiny
