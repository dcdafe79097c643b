#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace kalibet::creation {

/// The pseudo-random source of the random bet: r uniform in [0, 1). Seeded from the clock by the
/// program, from a fixed seed by tests.
class RandomNumbers
{
public:
    explicit RandomNumbers(std::uint64_t seed);
    /// A seed from the time of day.
    static std::uint64_t clockSeed();

    void reseed(std::uint64_t seed) { m_engine.seed(seed); }
    /// r in [0, 1).
    double next();

private:
    std::mt19937_64 m_engine;
};

/// One number of a random bet from r in [0, 1): r x 48 + 1 rounded to the nearest integer, halves
/// to even (1..49; 1 and 49 come half as often as the others).
int randomNumber(double r);

/// `count` different numbers (at most 49) drawn one by one, a repeat drawn again.
std::vector<std::int16_t> randomBet(RandomNumbers& random, int count);

} // namespace kalibet::creation
