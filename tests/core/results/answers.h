#pragma once

#include "storage/drawrecord.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::testing {

/// The "combinacion" value of a draw: "05 - 22 - 28 - 33 - 39 - 46 C(20) R(7)".
std::string combinacionText(const storage::DrawRecord& draw);

/// One draw object as the results service writes it (date with the draw time, combination,
/// the prize breakdown "escrutinio" with its six categories, and, when given, the official
/// document under "documentos" / "urlContenido", written as JSON text).
std::string drawObject(const storage::DrawRecord& draw, std::string_view documentUrl = {});

/// A whole answer of the results service: the draws, newest first, as a JSON list.
std::string serviceAnswer(std::span<const storage::DrawRecord> newestFirst);

/// The draws of `oldestFirst` reversed.
std::vector<storage::DrawRecord> newestFirst(std::span<const storage::DrawRecord> oldestFirst);

/// The short page a web application firewall sends with "403 Forbidden" (over 100 characters).
std::string firewallPage();

/// A draw of this date with made-up but valid numbers.
storage::DrawRecord sampleDraw(int year, int month, int day, int seed = 0);

} // namespace kalibet::testing

namespace kalibet::session {
struct Message;
/// Readable test failures.
void PrintTo(const Message& m, std::ostream* os);
} // namespace kalibet::session

namespace kalibet::results {
struct TransferPanel;
void PrintTo(const TransferPanel& p, std::ostream* os);
} // namespace kalibet::results
