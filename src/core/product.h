#pragma once

// The program's name and version as it shows them: window titles, the mark printed on tickets.

namespace kalibet::product {

/// Product name and version, "Kalibet v.2.1.60".
inline constexpr const char* kNameAndVersion = "Kalibet v.2.1.60";

} // namespace kalibet::product
