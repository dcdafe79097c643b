#pragma once

#include "domain/calendar.h"
#include "session/messages.h"
#include "storage/drawarchive.h"
#include "storage/drawrecord.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::results {

/// Answers of this many characters or fewer count as no answer.
inline constexpr std::size_t kShortestAnswer = 100;

class TextScanner;

/// Reads the value of a "fecha_sorteo" key whose name (with its closing quotation mark) `scan`
/// has just passed: year-month-day up to the space. Nothing when it is not a calendar date.
std::optional<domain::DayCount> readAnswerDate(TextScanner& scan);

/// What the parse found in the download copy, before anything is written.
struct ParsedResults
{
    /// The accepted draws, newest first (as the answer lists them).
    std::vector<storage::DrawRecord> newestFirst;
    /// The texts Label59 shows one after the other while draws are accepted ("1 sorteo",
    /// "2 sorteos", ...); the last one stays.
    std::vector<std::string> label59Texts;
    /// True when a failure abandoned the parse (no date at all, a date that is not a date, new
    /// dates not listed first and newest first, a number outside 1..49 or a reintegro outside
    /// 0..9): nothing may be appended.
    bool failed = false;
    /// What failed, for diagnostics.
    std::string failure;
};

/// Reads the download copy: every date of "fecha_sorteo" newer than `newestDate`, however many
/// and wherever they lie in the answer, paired in order with the values of "combinacion". A
/// combination whose numbers or complementario read 0 ends the list there. An answer without any
/// "fecha_sorteo" is a failure.
ParsedResults parseResults(std::string_view copy, domain::DayCount newestDate);

/// Everything the results parse and merge did, for the window to show.
struct MergeResult
{
    /// Draws appended; 1 when there was none (the scrutiny then checks the newest draw only).
    int newDrawCount = 0;
    /// Draws actually written to the archive (0 when there was none).
    int appended = 0;
    /// True when the whole answer was read and its new draws written; false when a failure
    /// stopped the parse or the write (the draws of this answer are then not in the archive).
    bool complete = false;
    /// True when the answer could not be read at all; the finish then skips every refresh.
    bool parseFailed = false;
    /// Message boxes, in the order to show them.
    std::vector<session::Message> messages;
    /// Label59 texts, in order (see ParsedResults).
    std::vector<std::string> label59Texts;
    /// New content of the main window's message box Text1, when there is one.
    std::optional<std::string> text1;
    /// True when Timer1 must stop here.
    bool stopTimer = false;
    /// True when the draw status refresh must run (the archive was re-counted).
    bool drawStatusRefresh = false;
};

/// The results parse and merge: parses `copy` against the newest archived draw, appends the new
/// draws oldest first only when the whole parse succeeded (a failed parse leaves kalinume.dat as
/// it was, byte for byte), and says which messages to show. `currentYear` goes into the
/// "Aun no hay datos de sorteos del" message.
MergeResult mergeResults(storage::DrawArchive& archive, std::string_view copy, int currentYear);

/// Label59's text for `n` new draws: "1 sorteo", "2 sorteos", ...
std::string newDrawsText(std::size_t n);

/// "Todavía no hay sorteos nuevos." ("Pruebe más tarde").
session::Message noNewDrawsMessage();
/// "¡¡Datos corruptos o inválidos!! ..." ("Error crítico").
session::Message corruptDataMessage();
/// "Aun no hay datos de sorteos del <year>." ("Pruebe mas tarde").
session::Message noDataYetMessage(int year);
/// The Text1 lines that go with the corrupt-data message.
std::string interpretationErrorText();

} // namespace kalibet::results
