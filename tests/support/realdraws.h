#pragma once

#include "domain/calendar.h"
#include "storage/drawrecord.h"

#include <filesystem>
#include <vector>

namespace kalibet::testing {

/// Path of the real BonoLoto results (bonoloto_results.csv).
std::filesystem::path realResultsCsv();

/// The real draws, oldest first. A reintegro of 0 before 23 June 1991 is stored as -1
/// (no reintegro was drawn then). Throws when the file cannot be read.
std::vector<storage::DrawRecord> loadRealDraws();

/// The real draws up to the day `last`, that one included.
std::vector<storage::DrawRecord> loadRealDrawsUpTo(domain::DayCount last);

/// The 24-byte records of those draws, back to back: a kalinume.dat.
std::vector<std::uint8_t> encodeArchive(const std::vector<storage::DrawRecord>& draws);

} // namespace kalibet::testing
