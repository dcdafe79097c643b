#include "session/settingsedit.h"

#include "domain/rules.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kalibet::session {

namespace {

/// A plain decimal number: optional sign, digits with at most one comma or point, blanks around.
/// No exponent, no hexadecimal, no words such as "inf".
std::optional<double> parseDecimal(std::string_view text)
{
    const std::string_view t = domain::trimSpaces(text);
    std::string normal;
    bool digits = false;
    bool separator = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            normal += c;
        } else if ((c == ',' || c == '.') && !separator) {
            separator = true;
            normal += '.';
        } else if ((c == '-' || c == '+') && i == 0) {
            normal += c;
        } else {
            return std::nullopt;
        }
    }
    if (!digits || normal.size() > 40) {
        return std::nullopt;
    }
    const double value = std::strtod(normal.c_str(), nullptr);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

/// A text that is, or may become by more typing, a plain decimal number: blanks around, an
/// optional sign, digits and at most one comma or point. Empty, "0", "0," or a lone separator
/// are such texts; a letter or a second separator is not.
bool numberInTheMaking(std::string_view text)
{
    const std::string_view t = domain::trimSpaces(text);
    bool separator = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if (c >= '0' && c <= '9') {
            continue;
        }
        if ((c == ',' || c == '.') && !separator) {
            separator = true;
            continue;
        }
        if ((c == '-' || c == '+') && i == 0) {
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

std::optional<float> parsePrice(std::string_view text)
{
    const auto value = parseDecimal(text);
    if (!value || *value <= 0 || *value > kMaxPricePerBet) {
        return std::nullopt;
    }
    const auto price = static_cast<float>(*value);
    if (price <= 0.0F) {
        return std::nullopt;
    }
    return price;
}

std::optional<int> parseMonths(std::string_view text)
{
    const auto value = parseDecimal(text);
    if (!value || *value < 0 || *value > kMaxStatsMonths + 0.5) {
        return std::nullopt;
    }
    const auto months = static_cast<int>(std::nearbyint(*value)); // halves to even by default
    if (months > kMaxStatsMonths) {
        return std::nullopt;
    }
    return std::max(months, kMinStatsMonths);
}

std::string priceText(float price)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(price));
    std::string text(buf);
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

std::string monthsText(int months)
{
    return std::to_string(months);
}

SettingsEdit priceChanged(const storage::SettingsRecord& stored, std::string_view text)
{
    SettingsEdit e{stored, std::nullopt};
    if (const auto price = parsePrice(text)) {
        e.record.pricePerBet = *price;
    } else if (!numberInTheMaking(text)) {
        e.restoreText = priceText(stored.pricePerBet);
    }
    return e;
}

SettingsEdit monthsChanged(const storage::SettingsRecord& stored, std::string_view text)
{
    SettingsEdit e{stored, std::nullopt};
    if (const auto months = parseMonths(text)) {
        e.record.statsMonths = static_cast<std::int16_t>(*months);
    } else if (!numberInTheMaking(text)) {
        e.restoreText = monthsText(stored.statsMonths);
    }
    // A stored value below the minimum (a file written by hand) is not kept either.
    if (e.record.statsMonths < kMinStatsMonths) {
        e.record.statsMonths = kMinStatsMonths;
    }
    return e;
}

} // namespace kalibet::session
