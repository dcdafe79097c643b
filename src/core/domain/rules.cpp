/*
 * Holds the betting rules as functions without state. Most of the bet arithmetic passes through
 * cuantos, whose one argument carries either a multiple code or a bet count raised by 6;
 * multipleNumberCount and equivalentBets choose between the two, and the text and spend functions
 * build on them.
 */
#include "domain/rules.h"

#include <algorithm>
#include <limits>

namespace kalibet::domain {

std::string_view trimSpaces(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

bool playsOn(std::string_view diasajugar, DayCount dia1, DayCount drawDate)
{
    if (drawDate < dia1) {
        return false;
    }
    const std::string_view days = trimSpaces(diasajugar);
    // The match is byte for byte, so case and accents must be exactly those diasemana gives.
    return days == kEveryDay || days == diasemana(drawDate);
}

std::int16_t cuantos(int value)
{
    // Two tables share this switch: 501..506 give the numbers in the bet, and the same codes plus
    // 6, 507..512, give the simple bets. Code 502 gives 8 numbers, and 508 gives 28 bets.
    switch (value) {
    case 501:
    case 507:
        return 7;
    case 502:
        return 8;
    case 503:
        return 5;
    case 504:
        return 9;
    case 505:
        return 10;
    case 506:
        return 11;
    case 508:
        return 28;
    case 509:
        return 44;
    case 510:
        return 84;
    case 511:
        return 210;
    case 512:
        return 462;
    default:
        break;
    }
    if (value > 499) {
        return 0;
    }
    // A plain count arrives raised by 6, so 12 bets come in as 18 and leave as 12.
    return static_cast<std::int16_t>(value - 6);
}

int multipleNumberCount(int code)
{
    return isMultipleCode(code) ? cuantos(code) : 0;
}

int equivalentBets(int numApuestas)
{
    return cuantos(numApuestas + 6);
}

std::string betCountText(int numApuestas)
{
    const auto bets = [](int n) { return std::to_string(n) + (n == 1 ? " apuesta" : " apuestas"); };
    if (numApuestas > 500) {
        const int numbers = multipleNumberCount(numApuestas);
        if (numbers > 0) {
            return "1 múltiple de " + std::to_string(numbers) + " números (" +
                   bets(equivalentBets(numApuestas)) + ")";
        }
    }
    return bets(std::max(0, equivalentBets(numApuestas)));
}

double weeklySpend(int numApuestas, std::string_view diasajugar, double pricePerBet)
{
    const double perDraw = equivalentBets(numApuestas) * pricePerBet;
    return trimSpaces(diasajugar) == kEveryDay ? perDraw * 7 : perDraw;
}

PrizeClass prizeClass(int hits, bool complementarioHit)
{
    switch (hits) {
    case 3:
        return PrizeClass::Three;
    case 4:
        return PrizeClass::Four;
    case 5:
        return complementarioHit ? PrizeClass::FivePlusC : PrizeClass::Five;
    case 6:
        return PrizeClass::Six;
    default:
        return PrizeClass::None;
    }
}

int premiosIndex(PrizeClass prize)
{
    switch (prize) {
    case PrizeClass::Three:
        return 3;
    case PrizeClass::Four:
        return 4;
    case PrizeClass::Five:
        return 5;
    // Index 6 belongs to six hits, so five plus the complementario takes 7.
    case PrizeClass::FivePlusC:
        return 7;
    case PrizeClass::Six:
        return 6;
    case PrizeClass::None:
        break;
    }
    return 0;
}

int leadingNumber(std::string_view text)
{
    long long value = 0;
    for (const char c : text) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
        // Testing after each digit keeps value within int before the next multiplication, so the
        // long long cannot overflow however long the text is.
        if (value > std::numeric_limits<int>::max()) {
            return std::numeric_limits<int>::max();
        }
    }
    return static_cast<int>(value);
}

} // namespace kalibet::domain
