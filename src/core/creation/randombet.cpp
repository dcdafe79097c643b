#include "creation/randombet.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kalibet::creation {

RandomNumbers::RandomNumbers(std::uint64_t seed)
    : m_engine(seed)
{}

std::uint64_t RandomNumbers::clockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

double RandomNumbers::next()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine);
}

int randomNumber(double r)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const int n = static_cast<int>(std::nearbyint(r * 48.0 + 1.0));
    return std::clamp(n, 1, 49);
}

std::vector<std::int16_t> randomBet(RandomNumbers& random, int count)
{
    count = std::clamp(count, 0, 49);
    std::vector<std::int16_t> bet;
    bet.reserve(static_cast<std::size_t>(count));
    while (static_cast<int>(bet.size()) < count) {
        const auto n = static_cast<std::int16_t>(randomNumber(random.next()));
        if (std::find(bet.begin(), bet.end(), n) == bet.end()) {
            bet.push_back(n);
        }
    }
    return bet;
}

} // namespace kalibet::creation
