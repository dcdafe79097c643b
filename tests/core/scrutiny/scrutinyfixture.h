#pragma once

#include "domain/calendar.h"
#include "scrutiny/escruta.h"
#include "scrutiny/rowformatter.h"
#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

// Builders shared by the scrutiny tests.
namespace kalibet::testing::scrutiny {

/// Tuesday 8 December 2026.
inline const domain::DayCount kTuesday = domain::dayCountFromCivil(2026, 12, 8);

/// A draw: six winning numbers, complementario, reintegro.
storage::DrawRecord makeDraw(domain::DayCount date, std::array<int, 6> winning, int complementario,
                             int reintegro = 4);

/// A simple peña as the peña file gives it back: the name padded with spaces to 20 characters,
/// the play days to 15.
storage::PenaRecord simplePena(const std::string& name, const std::vector<std::array<int, 6>>& bets,
                               const std::string& days = "Todos", domain::DayCount dia1 = 0,
                               domain::DayCount dia2 = 0);

/// A multiple peña of `code` with its numbers in bet 1.
storage::PenaRecord multiplePena(const std::string& name, int code, const std::vector<int>& numbers,
                                 const std::string& days = "Todos", domain::DayCount dia1 = 0,
                                 domain::DayCount dia2 = 0);

/// The 20-character form of a name, as Combo2 shows it.
std::string padded(const std::string& name, std::size_t width = 20);

/// Texts of the last column of every row of a list.
std::vector<std::string> lastColumn(const kalibet::scrutiny::ScrutinyList& list);

/// Kinds of every row of a list.
std::vector<kalibet::scrutiny::RowKind> kinds(const kalibet::scrutiny::ScrutinyList& list);

/// Premios [3..7] as {3, 4, 5, 6, 7}.
std::array<int, 5> premios(const storage::PenaRecord& pena);

/// The real draws, oldest first (loaded once).
std::vector<storage::DrawRecord> realDraws();

} // namespace kalibet::testing::scrutiny
