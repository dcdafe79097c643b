#pragma once

#include "storage/settingsfile.h"

#include <optional>
#include <string>
#include <string_view>

namespace kalibet::session {

/// The largest price per bet the settings window takes, in euros.
inline constexpr float kMaxPricePerBet = 1000.0F;
/// The shortest and longest statistics period the settings window takes, in months.
inline constexpr int kMinStatsMonths = 2;
inline constexpr int kMaxStatsMonths = 600;

/// A price typed by the user: a decimal number with a comma or a point, above 0 and at most
/// kMaxPricePerBet. Nothing for anything else (letters, a negative or absurd value, 0, which the
/// program reads as "not yet set").
std::optional<float> parsePrice(std::string_view text);

/// Months typed by the user: a decimal number (comma or point) taken to the nearest integer,
/// halves to the even neighbour; 0 and 1 give 2. Nothing for letters, a negative number or more
/// than kMaxStatsMonths.
std::optional<int> parseMonths(std::string_view text);

/// A value as the settings window shows it: "0,5", "1,25", "24".
std::string priceText(float price);
std::string monthsText(int months);

/// What a change of a settings box does. The box is checked at every keystroke, so a text on
/// its way to a number ("", "0", "0,", ",") is left as typed and only keeps the stored value;
/// rewriting the box there would mix the stored value into what the user goes on typing.
struct SettingsEdit
{
    /// The record to write (the stored one when the text was refused or empty).
    storage::SettingsRecord record;
    /// The text to put back into the box (the stored value), when the typed one can never be a
    /// number (letters, a second separator).
    std::optional<std::string> restoreText;
};

/// The price box changed to `text`: a valid price is stored; any other text keeps the stored
/// price.
SettingsEdit priceChanged(const storage::SettingsRecord& stored, std::string_view text);

/// The months box changed to `text`: valid months are stored (0 and 1 as 2); any other text
/// keeps the stored months.
SettingsEdit monthsChanged(const storage::SettingsRecord& stored, std::string_view text);

} // namespace kalibet::session
