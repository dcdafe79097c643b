#pragma once

/// KALIBET_POPCNT_CLONES marks a function whose hot loop counts hits with std::popcount. Where the
/// processor may have the popcount instruction, the compiler builds a clone that uses it beside
/// the portable one, and the loader picks one once at start; elsewhere it marks nothing.
/// The scrutiny's bet loop and the benchmark's reference loop use it, so both are built alike.
#if defined(__x86_64__) && defined(__linux__) && defined(__GNUC__)
#define KALIBET_POPCNT_CLONES [[gnu::target_clones("popcnt", "default")]]
#else
#define KALIBET_POPCNT_CLONES
#endif
