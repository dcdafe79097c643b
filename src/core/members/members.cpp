#include "members/members.h"

#include "creation/namerule.h"
#include "domain/rules.h"
#include "domain/text1252.h"
#include "money/amounts.h"

#include <cstdio>

namespace kalibet::members {

NameCheck checkName(std::string_view typed)
{
    NameCheck c;
    c.name = std::string(domain::trimSpaces(typed));
    if (c.name.empty()) {
        c.error = "falta el nombre del socio";
    } else if (const std::string bad = creation::firstUnstorableCharacter(c.name); !bad.empty()) {
        const auto byte = static_cast<unsigned char>(bad.front());
        c.error = byte < 0x20 || byte == 0x7F || bad.size() > 4
                      ? std::string("el nombre lleva un carácter que no se puede guardar")
                      : "el nombre no puede llevar «" + bad + "»";
    } else if (domain::utf8Length(c.name) > kMaxNameLength) {
        c.error = "el nombre tiene más de " + std::to_string(kMaxNameLength) + " caracteres";
    }
    return c;
}

bool sameName(std::string_view a, std::string_view b)
{
    return creation::upperName(domain::trimSpaces(a)) == creation::upperName(domain::trimSpaces(b));
}

std::optional<std::int64_t> parseShares(std::string_view text)
{
    text = domain::trimSpaces(text);
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    std::int64_t n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > kMaxShares) {
        return std::nullopt;
    }
    return n;
}

AmountCheck parsePaymentAmount(std::string_view text)
{
    AmountCheck a;
    text = domain::trimSpaces(text);
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const std::optional<std::int64_t> cents = money::parseAmount(text);
    if (!cents) {
        a.error = "importe no válido: escriba euros con dos decimales como mucho (12,50)";
    } else if (*cents == 0) {
        a.error = "el importe no puede ser 0";
    } else {
        a.cents = negative ? -*cents : *cents;
    }
    return a;
}

std::optional<domain::DayCount> parseDate(std::string_view text)
{
    text = domain::trimSpaces(text);
    int part[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int p = 0;
    for (const char c : text) {
        if (c == '/') {
            if (++p > 2) {
                return std::nullopt;
            }
        } else if (c >= '0' && c <= '9' && digits[p] < 4) {
            part[p] = part[p] * 10 + (c - '0');
            ++digits[p];
        } else {
            return std::nullopt;
        }
    }
    if (p != 2 || digits[0] < 1 || digits[0] > 2 || digits[1] < 1 || digits[1] > 2 ||
        digits[2] != 4 || part[2] < 1900) {
        return std::nullopt;
    }
    const domain::CivilDate wanted{part[2], part[1], part[0]};
    if (wanted.month < 1 || wanted.month > 12 || wanted.day < 1 || wanted.day > 31) {
        return std::nullopt;
    }
    const domain::DayCount day = domain::dayCountFromCivil(wanted);
    // 31/02 would roll over into March.
    if (domain::civilFromDayCount(day) != wanted) {
        return std::nullopt;
    }
    return day;
}

std::string dateText(domain::DayCount date)
{
    const domain::CivilDate c = domain::civilFromDayCount(date);
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", c.day % 100, c.month % 100, c.year % 10000);
    return text;
}

} // namespace kalibet::members
