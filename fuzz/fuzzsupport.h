#pragma once

#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

// Helpers shared by the fuzz targets.
namespace kalibet::fuzz {

/// A scratch folder for this process, in memory (/dev/shm) when the machine has one so that the
/// readers that take a path cost no disk writes; removed with everything in it at exit.
const std::filesystem::path& scratchFolder();

/// Replaces the file `name` of the scratch folder with these bytes and returns its path.
std::filesystem::path writeScratch(std::string_view name, std::span<const std::uint8_t> bytes);

/// Empties the scratch folder (each input starts from nothing left by the previous one).
void clearScratch();

/// The twelve newest real draws of the shared results (up to 9 August 2025), oldest first.
std::span<const storage::DrawRecord> realDraws();

/// Peñas of every kind the scrutiny handles: simple bets, a multiple code and a reduced system,
/// playing every day since before the real draws.
std::vector<storage::PenaRecord> samplePenas();

/// Reads the input's bytes from `at` as a little-endian integer of `width` bytes (0 past the end)
/// and moves `at` past them: how the targets take their parameters from the front of the input.
std::uint64_t takeUnsigned(std::span<const std::uint8_t> input, std::size_t& at, std::size_t width);

/// Prints `what` and aborts when `condition` is false: libFuzzer reports it as a crash.
void require(bool condition, const char* what);

} // namespace kalibet::fuzz
