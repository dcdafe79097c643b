#include "money/answeramounts.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace kalibet::money {

namespace {

using Json = nlohmann::json;

/// The deepest nesting of lists and objects, strings skipped; stops counting past `limit`.
int nestingDepth(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) {
                return deepest;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

/// "yyyy-mm-dd" at the start of the text, as a day count of a real date.
std::optional<domain::DayCount> readDate(const Json& value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    const std::string& s = value.get_ref<const std::string&>();
    if (s.size() < 10 || s[4] != '-' || s[7] != '-' ||
        (s.size() > 10 && s[10] != ' ' && s[10] != 'T')) {
        return std::nullopt;
    }
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int i = 0; i < 3; ++i) {
        for (std::size_t k = 0; k < lengths[i]; ++k) {
            const char c = s[starts[i] + k];
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    const domain::CivilDate civil{parts[0], parts[1], parts[2]};
    if (civil.year < 1900 || civil.month < 1 || civil.month > 12 || civil.day < 1 ||
        civil.day > 31) {
        return std::nullopt;
    }
    const domain::DayCount day = domain::dayCountFromCivil(civil);
    if (domain::civilFromDayCount(day) != civil) {
        return std::nullopt;
    }
    return day;
}

/// "categoria" as a whole number, given as a number or as a text of digits.
std::optional<int> readCategory(const Json& value)
{
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return n >= 0 && n <= 100 ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
    }
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.empty() || s.size() > 3 || s.find_first_not_of("0123456789") != std::string::npos) {
            return std::nullopt;
        }
        return std::stoi(s);
    }
    return std::nullopt;
}

/// "premio" in cents: a text in Spanish form, or a number of euros with at most two decimals.
std::optional<std::int64_t> readAmount(const Json& value)
{
    if (value.is_string()) {
        return parseAmount(value.get_ref<const std::string&>());
    }
    if (value.is_number_unsigned() || value.is_number_integer()) {
        if (value.is_number_integer() && !value.is_number_unsigned() &&
            value.get<std::int64_t>() < 0) {
            return std::nullopt;
        }
        const auto euros = value.get<std::uint64_t>();
        if (euros > static_cast<std::uint64_t>(kMaxAmountCents / 100)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(euros) * 100;
    }
    if (value.is_number_float()) {
        const double euros = value.get<double>();
        if (!std::isfinite(euros) || euros < 0 ||
            euros * 100 > static_cast<double>(kMaxAmountCents)) {
            return std::nullopt;
        }
        const double cents = std::round(euros * 100);
        if (std::fabs(cents - euros * 100) > 1e-6 * std::max(1.0, cents)) {
            return std::nullopt; // more than two decimals
        }
        return static_cast<std::int64_t>(cents);
    }
    return std::nullopt;
}

enum class Breakdown
{
    Missing,
    Refused,
    Read
};

Breakdown readBreakdown(const Json& draw, PrizeAmounts& out)
{
    const auto it = draw.find("escrutinio");
    if (it == draw.end() || it->is_null() || (it->is_array() && it->empty())) {
        return Breakdown::Missing;
    }
    if (!it->is_array()) {
        return Breakdown::Refused;
    }
    std::array<bool, kCategories> seen{};
    for (const Json& row : *it) {
        if (!row.is_object()) {
            return Breakdown::Refused;
        }
        const auto category = row.find("categoria");
        if (category == row.end()) {
            return Breakdown::Refused;
        }
        const auto c = readCategory(*category);
        if (!c) {
            return Breakdown::Refused;
        }
        if (*c < 1 || *c > static_cast<int>(kCategories)) {
            continue; // the reintegro (6) and whatever else the operator adds
        }
        const auto index = static_cast<std::size_t>(*c - 1);
        const auto premio = row.find("premio");
        if (seen[index] || premio == row.end()) {
            return Breakdown::Refused;
        }
        const auto cents = readAmount(*premio);
        if (!cents) {
            return Breakdown::Refused;
        }
        out.cents[index] = *cents;
        seen[index] = true;
    }
    for (const bool s : seen) {
        if (!s) {
            return Breakdown::Refused;
        }
    }
    return Breakdown::Read;
}

} // namespace

AnswerAmounts readAnswerAmounts(std::string_view answer)
{
    AnswerAmounts result;
    if (answer.size() > kMaxAnswerBytes) {
        result.error = "la respuesta es demasiado larga";
        return result;
    }
    if (nestingDepth(answer, kMaxAnswerDepth) > kMaxAnswerDepth) {
        result.error = "la respuesta está anidada en exceso";
        return result;
    }
    const Json root = Json::parse(answer.begin(), answer.end(), nullptr, false);
    if (root.is_discarded()) {
        result.error = "la respuesta no es JSON";
        return result;
    }
    if (!root.is_array()) {
        result.error = "la respuesta no es una lista de sorteos";
        return result;
    }
    result.readable = true;
    std::set<domain::DayCount> dates;
    for (const Json& draw : root) {
        if (!draw.is_object()) {
            continue;
        }
        const auto date = draw.find("fecha_sorteo");
        if (date == draw.end()) {
            continue;
        }
        const auto day = readDate(*date);
        if (!day || dates.contains(*day)) {
            continue;
        }
        dates.insert(*day);
        PrizeAmounts amounts;
        switch (readBreakdown(draw, amounts)) {
        case Breakdown::Missing:
            ++result.unpriced;
            break;
        case Breakdown::Refused:
            ++result.refused;
            break;
        case Breakdown::Read:
            result.priced.push_back({*day, amounts});
            break;
        }
    }
    return result;
}

} // namespace kalibet::money
