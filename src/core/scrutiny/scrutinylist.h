#pragma once

#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kalibet::scrutiny {

/// The two result lists: `ListView2` (simple and reduced peñas) and `ListView4` (multiples).
enum class ListKind : std::uint8_t
{
    Simple,
    Multiple
};

/// What a run examined, shared by the rows of its lists: the peñas as read (names, bets, codes),
/// indexed by record number - 1, and the draws of the run, oldest first.
struct ScrutinySnapshot
{
    std::vector<storage::PenaRecord> penas;
    std::vector<storage::DrawRecord> draws;
};

enum class RowKind : std::uint8_t
{
    Separator,   ///< empty row before each block
    PenaHeading, ///< "PEÑA " and the padded name
    DrawHeading, ///< short date, one space, weekday name
    Bet,         ///< the numbers of one bet and its prize message (or a multiple's first line)
    Continuation ///< multiple list only: a further breakdown line, or the empty row after 503's
};

/// One row of a list, decoded.
struct Row
{
    RowKind kind = RowKind::Separator;
    int pena = 0; ///< index in ScrutinySnapshot::penas (record number - 1)
    int draw = 0; ///< index in ScrutinySnapshot::draws
    int bet = 0;  ///< bet index (0-based) of a Bet row
    int line = 0; ///< multiple list: breakdown line shown (0 on the bet row, 1.. after it)
    friend bool operator==(const Row&, const Row&) = default;
};

/// The rows of one result list, stored as blocks (one per peña and draw shown) so that a list of
/// millions of rows takes a few bytes per block rather than per row. Rows are decoded on demand:
/// row(i) finds the block by binary search. Texts and colours come from RowFormatter.
///
/// A block is three heading rows followed by
/// - simple list, all bets shown: bets 0..NumApuestas - 1, nothing stored per bet;
/// - simple list, "Ver sólo si hay premio": the winning bets, one byte each (up to 2^32 of them);
/// - multiple list: the bet row and its continuation rows, nothing stored per row.
class ScrutinyList
{
public:
    ScrutinyList() = default;
    /// An empty list over `snapshot`. `winnersOnly` selects the stored-bets form of simple blocks.
    ScrutinyList(ListKind kind, std::shared_ptr<const ScrutinySnapshot> snapshot, bool winnersOnly);

    ListKind kind() const { return m_kind; }
    std::size_t rowCount() const { return m_rowCount; }
    bool empty() const { return m_rowCount == 0; }
    /// Row i (0-based, i < rowCount()).
    Row row(std::size_t i) const;
    /// Number of blocks (peña and draw pairs shown).
    std::size_t blockCount() const { return m_blocks.size(); }
    /// The data the rows refer to (null for a default-constructed list).
    const ScrutinySnapshot* snapshot() const { return m_snapshot.get(); }
    /// Bytes held for the rows themselves (blocks and stored bets, as allocated).
    std::size_t rowDataBytes() const;

    // Building, in row order (used by the scrutiny runs).

    /// Adds the separator, peña heading and draw heading rows of a new block.
    void openBlock(int pena, int draw);
    /// Simple list, all bets shown: the block's bet rows are bets 0..count - 1.
    void addAllBets(int count);
    /// Simple list, winners only: adds the row of bet `bet`.
    void addBet(int bet);
    /// Multiple list: adds a row (the bet row, then continuation rows).
    void addRow();
    /// Removes the last block with all its rows.
    void removeBlock();
    /// Makes room for `blocks` blocks.
    void reserveBlocks(std::size_t blocks) { m_blocks.reserve(blocks); }
    /// Drops spare capacity once the list is complete, when much of it is left.
    void shrink();

private:
    struct Block
    {
        std::uint64_t firstRow = 0;
        std::uint32_t firstBet = 0; ///< into m_bets, winners-only simple lists
        std::uint16_t pena = 0;
        std::uint16_t draw = 0;
    };
    static_assert(sizeof(Block) == 16);

    ListKind m_kind = ListKind::Simple;
    bool m_winnersOnly = false;
    std::shared_ptr<const ScrutinySnapshot> m_snapshot;
    std::vector<Block> m_blocks;
    std::vector<std::uint8_t> m_bets;
    std::size_t m_rowCount = 0;
};

} // namespace kalibet::scrutiny
