#pragma once

#include "domain/calendar.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The people of a peña: who plays in it, with how many shares, from when, and what each paid.
namespace kalibet::members {

/// Longest name of a member, in characters.
inline constexpr std::size_t kMaxNameLength = 40;
/// Most shares one member holds.
inline constexpr std::int64_t kMaxShares = 9999;

/// A member of a peña. He takes part in the draws from `joined` on and, when he left, in those
/// before `left` (a removed member keeps his past).
struct Member
{
    std::int64_t id = 0; ///< kept by the store; 0 for one not stored yet
    std::string name;
    std::int64_t shares = 1;
    domain::DayCount joined = 0;
    std::optional<domain::DayCount> left;
    std::string note;

    /// He takes part in the draw of `date`.
    bool playsOn(domain::DayCount date) const { return joined <= date && (!left || date < *left); }
    friend bool operator==(const Member&, const Member&) = default;
};

/// Money a member gave the peña (negative: money the peña gave back to him).
struct Payment
{
    std::int64_t id = 0;
    std::int64_t memberId = 0;
    domain::DayCount date = 0;
    std::int64_t cents = 0;
    std::string concepto;
    friend bool operator==(const Payment&, const Payment&) = default;
};

/// The members of one peña (by the day they joined, then by name) and their payments (by date).
struct PenaMembers
{
    std::vector<Member> members;
    std::vector<Payment> payments;
    bool empty() const { return members.empty(); }
    friend bool operator==(const PenaMembers&, const PenaMembers&) = default;
};

/// The name trimmed of spaces at both ends, or why it cannot be a member's name: empty, longer
/// than 40 characters, or holding a character the peña file cannot hold (outside Windows-1252,
/// a control character).
struct NameCheck
{
    std::string name;
    std::string error; ///< Spanish; empty when the name is good
};
NameCheck checkName(std::string_view typed);

/// Two names are the same member's when they match letter for letter, whatever the case
/// ("Ana" and "ANA", "Íñigo" and "ÍÑIGO").
bool sameName(std::string_view a, std::string_view b);

/// Shares as typed: a whole number of 1..kMaxShares, spaces around it allowed.
std::optional<std::int64_t> parseShares(std::string_view text);

/// An amount of a payment as typed: euros with a decimal comma (or point) and two decimals at
/// most, as money::parseAmount reads them ("12,50", "1.530,00", "20 €"), with a leading '-' for
/// money given back. Zero is no payment.
struct AmountCheck
{
    std::int64_t cents = 0;
    std::string error; ///< Spanish; empty when the amount is good
};
AmountCheck parsePaymentAmount(std::string_view text);

/// A date as dd/mm/yyyy (day and month of one or two digits); nothing for a day that does not
/// exist.
std::optional<domain::DayCount> parseDate(std::string_view text);

/// "dd/mm/yyyy".
std::string dateText(domain::DayCount date);

} // namespace kalibet::members
