#pragma once

// Every outside address the program uses, each named once. There is no maker's web site
// behind this program yet, so the maker's values use the reserved "example" domain: the program
// never sends a request to a stranger's server by accident. A distributor sets real values here.

namespace kalibet::addresses {

/// The operator's web site and results service (real).
inline constexpr const char* kOperatorHost = "https://www.loteriasyapuestas.es";
/// Path of the operator's results search service.
inline constexpr const char* kResultsServicePath = "/servicios/buscadorSorteos";

/// Default host (and optional path) of the maker's web site, kept in the settings.
inline constexpr const char* kMakerHost = "www.kalibet.example";
/// A former address of the maker's site, replaced by kMakerHost at start-up.
inline constexpr const char* kFormerMakerHost = "kalibet.example.net";
/// Support e-mail address.
inline constexpr const char* kSupportEmail = "soporte@kalibet.example";
/// Path of the news page on the maker's site.
inline constexpr const char* kNewsPath = "/kinforme.dat";
/// Path of the maker's shop page.
inline constexpr const char* kShopPath = "/tienda";

/// Download page of a PDF reader.
inline constexpr const char* kPdfReaderDownload = "https://www.adobe.com/acrobat/pdf-reader.html";

} // namespace kalibet::addresses
