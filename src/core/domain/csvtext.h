#pragma once

#include <string>
#include <string_view>

// Fields of the CSV files the program writes (semicolons between fields, read by spreadsheets).
namespace kalibet::domain {

/// The field as written: in quotes (a quote inside doubled) when it holds a semicolon, a comma,
/// a quote or a line break, or begins or ends with a space, which a spreadsheet would otherwise
/// split or trim; as it is otherwise.
std::string csvField(std::string_view text);

/// The text with its control characters (below 0x20, and DEL) as spaces: a damaged record may
/// hold NULs or line breaks in its text fields, where a spreadsheet would cut or split the line.
std::string withoutControls(std::string_view text);

} // namespace kalibet::domain
