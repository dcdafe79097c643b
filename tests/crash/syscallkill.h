#pragma once

#include <cstdint>

// Kill points for the crash trials. The test program puts its own write, pwrite, fsync, fdatasync,
// rename and unlink in front of the C library's, so every such call of the core can be counted and
// the process killed with SIGKILL just before call n, or in the middle of it (half the bytes of a
// write reach the file). Nothing happens until a child arms it.
namespace kalibet::testing::crash {

enum class KillMode : std::uint8_t
{
    Before, ///< SIGKILL before the call runs
    Halfway ///< a write or pwrite puts half its bytes first; other calls die before they run
};

/// Arms the counter in this process: call number `killAt` (0-based) is where the process dies.
void arm(long killAt, KillMode mode);

/// Counts the calls without killing (a clean run that learns how many there are).
void armCounting();

/// Calls counted since arm() or armCounting().
long callsSoFar();

} // namespace kalibet::testing::crash
