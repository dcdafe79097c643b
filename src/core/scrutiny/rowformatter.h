#pragma once

#include "domain/rules.h"
#include "printing/printjob.h"
#include "scrutiny/scrutinylist.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::scrutiny {

using Rgb = printing::Rgb;

/// Colours of the result lists.
namespace colours {
inline constexpr Rgb kWinningNumber{255, 0, 0};
inline constexpr Rgb kPenaHeading{128, 0, 0};
inline constexpr Rgb kDrawHeading{0, 128, 0};
} // namespace colours

/// Text colour of a prize category's message or breakdown line.
Rgb prizeColour(domain::PrizeClass prize);

/// Prize message of a simple bet: "¡¡ Premio !! Has acertado 3 números.", ...,
/// "¡¡ Premio !! 5 + COMPLEMENTARIO"; empty for PrizeClass::None.
std::string prizeMessage(domain::PrizeClass prize);

/// How the numbers of one bet (up to 11) meet one draw.
struct BetHits
{
    std::uint16_t mask = 0;      ///< bit p set when entry p (0-based) is a winning number
    int hits = 0;                ///< entries among the six winning numbers
    bool complementario = false; ///< an entry equals the complementario
};

/// Compares the first `count` entries of a bet with a draw: an entry is a hit when it equals one of
/// the six winning numbers; the complementario is noted apart.
BetHits betHits(const std::int16_t* entries, int count, const storage::DrawRecord& draw);

/// One cell: its text and its colour (nullopt: the list's default colour).
struct Cell
{
    std::string text;
    std::optional<Rgb> colour;
    friend bool operator==(const Cell&, const Cell&) = default;
};

/// Turns the compact rows of a ScrutinyList into what a list view shows, when a row is drawn.
///
/// `ListView2` has 8 columns: 0 always empty, 1..6 the bet's numbers (winning ones red), 7 the
/// row's text. `ListView4` has 13: 0 empty, 1..11 the multiple's numbers, 12 the row's text. Only
/// the last column has a header, "Comentario".
///
/// The formatter reads the list it was made with: keep that list in place (not moved) while the
/// formatter is used. A cell costs a binary search over the list's blocks and a few short strings.
class RowFormatter
{
public:
    explicit RowFormatter(const ScrutinyList& list);

    static int columnCount(ListKind kind) { return kind == ListKind::Simple ? 8 : 13; }
    int columnCount() const { return columnCount(m_list.kind()); }
    /// Header of a column: "Comentario" for the last one, empty otherwise.
    static std::string headerText(ListKind kind, int column);

    /// Every cell of row i (columnCount() cells).
    std::vector<Cell> cells(std::size_t i) const;
    /// One cell of row i; an empty cell outside the list.
    Cell cell(std::size_t i, int column) const;

    /// The numbers compared on a bet row: 6 for a simple bet, the code's count for a multiple.
    int betEntryCount(const Row& row) const;
    /// Hits of a bet row's numbers against its draw.
    BetHits hits(const Row& row) const;

private:
    const ScrutinyList& m_list;
};

} // namespace kalibet::scrutiny
