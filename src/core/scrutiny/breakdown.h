#pragma once

#include "domain/rules.h"

#include <array>
#include <span>
#include <string_view>

// The prize breakdown of a multiple bet: how many of its equivalent simple bets won in each
// category. The texts are the program's fixed vocabulary; the counts follow from the rule.
namespace kalibet::scrutiny {

/// One line of a breakdown: its text as shown, its category (which sets its colour) and what it
/// adds to the Premios counter of that category.
struct BreakdownLine
{
    std::string_view text;
    domain::PrizeClass prize = domain::PrizeClass::None;
    int amount = 0;
};

/// One entry of the breakdown table: a multiple code, the hits h of the multiple's numbers among
/// the six winning numbers and whether one of its numbers is the complementario (c). An entry
/// that holds for either value of c has `complementario` == kAnyComplementario.
struct BreakdownEntry
{
    int code = 0;
    int hits = 0;
    int complementario = 0;
    std::span<const BreakdownLine> lines;
};

inline constexpr int kAnyComplementario = -1;

/// The whole breakdown table, one entry per combination that has lines.
std::span<const BreakdownEntry> breakdownTable();

/// The lines shown for a winning multiple bet, in display order; empty when the combination has no
/// prize (h = 2 on a code other than 503, fewer hits, an unknown code).
std::span<const BreakdownLine> breakdownLines(int code, int hits, bool complementario);

/// True when a multiple bet has a prize: h of 3 or more, or the five-number multiple (503) with
/// h = 2.
bool multipleHasPrize(int code, int hits);

/// Equivalent simple bets of a multiple per prize category, by the breakdown rule, indexed like
/// Premios (3, 4, 5, 6 hits and 7 for 5 + complementario; 0..2 unused). All 0 for an unknown code.
std::array<int, 8> breakdownCounts(int code, int hits, bool complementario);

} // namespace kalibet::scrutiny
