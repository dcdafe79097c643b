#pragma once

#include "members/memberbook.h"
#include "members/statement.h"
#include "session/messages.h"
#include "storage/penarecord.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The members' accounts out as CSV, and an organiser's list of members in.
namespace kalibet::members {

/// The header line of the accounts (UTF-8; the file is written in Windows-1252).
inline constexpr std::string_view kMembersCsvHeader =
    "Peña;Socio;Participaciones;Pagado;Parte del gasto;Parte de los premios;Balance";

/// The accounts as CSV text in Windows-1252, with the conventions of the summary of the peñas:
/// the header, then one line per member per peña, peñas in file order and members in their
/// order: the peña's name, the member's, his shares, what he paid, his part of the spend and of
/// the prizes, and his balance (two decimals, a decimal comma, no thousands mark: "1530,00").
/// Semicolons, LF line ends; a name holding a semicolon, a comma, a quote or a space at either
/// end is written in quotes. `statements` holds one entry per peña, in the same order; a peña
/// without members has no line.
std::string writeMembersCsv(std::span<const storage::PenaRecord> penas,
                            std::span<const PenaStatement> statements);

/// Files larger than this are refused before anything is read.
inline constexpr std::uintmax_t kMaxMembersCsvBytes = 1024u * 1024u;
/// How many refused lines a summary lists.
inline constexpr std::size_t kListedRefusals = 10;

/// A line that was not taken, with its number (1-based) and why, in Spanish.
struct LineRefusal
{
    std::size_t line = 0;
    std::string reason;
    friend bool operator==(const LineRefusal&, const LineRefusal&) = default;
};

/// A member a line brings, for the peña at `position` (1-based).
struct MemberLine
{
    std::size_t line = 0;
    int position = 0;
    Member member;
};

/// What the reader made of a list.
struct MembersCsv
{
    std::vector<MemberLine> members;
    std::vector<LineRefusal> refused; ///< every refused line, in line order
    /// Set when the file as a whole is refused (not text).
    std::optional<std::string> fileError;
};

/// Reads lines "peña;nombre;participaciones[;desde]": the peña by its name (whatever the case;
/// one that several peñas share is refused, since the line could be any of them), the member's
/// name (checkName), whole shares of 1..9999 and the day he joined as dd/mm/yyyy (the peña's
/// creation day when missing or empty). A name the peña already has in `current` (one entry per
/// peña, possibly fewer) or on an earlier line is refused. A line is refused alone and told with
/// its number; the rest are kept. UTF-8 (with or without a byte-order mark) or Windows-1252,
/// LF or CRLF, blank lines, fields in quotes and a header line ("Peña;Nombre;...") are fine. A
/// NUL or another control character (other than tab, CR, LF) refuses the whole file. Safe on any
/// bytes.
MembersCsv readMembersCsv(std::string_view bytes, std::span<const storage::PenaRecord> penas,
                          std::span<const PenaMembers> current);

/// The outcome of an import.
struct MembersImport
{
    /// False when nothing was imported: the file refused, no line taken, or the store failed.
    bool ok = false;
    std::string error;
    std::size_t added = 0;
    std::vector<LineRefusal> refused;
    /// The history was found damaged while reading the members: set aside under this name.
    std::string setAsideAs;
};

/// Reads a list and adds its members in one transaction (all the lines taken, or none when the
/// store fails). The peñas are the file's records in order, in step with the history.
MembersImport importMembersCsv(MemberBook& book, std::span<const storage::PenaRecord> penas,
                               std::string_view bytes);
/// The same from a file: anything but a regular file of at most kMaxMembersCsvBytes is refused
/// before it is read.
MembersImport importMembersCsvFile(MemberBook& book, std::span<const storage::PenaRecord> penas,
                                   const std::filesystem::path& path);

/// The outcome as text lines (Spanish): the members added and the refused lines (the first ten),
/// or why nothing was imported.
std::string importText(const MembersImport& result);
/// The same as a message box: "Importar socios", information, or warning when refused.
session::Message importMessage(const MembersImport& result);

} // namespace kalibet::members
