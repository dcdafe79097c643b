#include "results/resultsparse.h"

#include "addresses.h"
#include "domain/rules.h"
#include "results/textscanner.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kalibet::results {

namespace {

// A date field of the answer: only digits (spaces around are tolerated).
std::optional<int> dateField(std::string_view text)
{
    text = domain::trimSpaces(text);
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<domain::DayCount> dateOf(std::string_view year, std::string_view month,
                                       std::string_view day)
{
    const auto y = dateField(year);
    const auto m = dateField(month);
    const auto d = dateField(day);
    if (!y || !m || !d || *y < 100 || *m < 1 || *m > 12 || *d < 1 || *d > 31) {
        return std::nullopt;
    }
    const domain::DayCount date = domain::dayCountFromCivil(*y, *m, *d);
    // 31 February and the like roll over into the next month: not a date.
    if (domain::civilFromDayCount(date) != domain::CivilDate{*y, *m, *d}) {
        return std::nullopt;
    }
    return date;
}

// The number reading of the answer, held to the 16-bit range.
std::int16_t numberOf(std::string_view text)
{
    const int value = domain::leadingNumber(text);
    return static_cast<std::int16_t>(
        std::min(value, int{std::numeric_limits<std::int16_t>::max()}));
}

} // namespace

std::optional<domain::DayCount> readAnswerDate(TextScanner& scan)
{
    const std::string year = scan.busca("\"", "-");
    const std::string month = scan.collect("-");
    const std::string day = scan.collect(" ");
    return dateOf(year, month, day);
}

ParsedResults parseResults(std::string_view copy, domain::DayCount newestDate)
{
    ParsedResults out;
    TextScanner scan{std::string(copy)};
    const auto fail = [&out](std::string why) {
        out.failed = true;
        out.failure = std::move(why);
        out.newestFirst.clear();
        return out;
    };

    // New dates, newest first, from every "fecha_sorteo" of the answer. The draws listed last are
    // the oldest ones: skipping any of them would leave a hole that no later update can fill, as
    // the archive's newest date would already have passed them.
    std::vector<domain::DayCount> newDates;
    bool anyDate = false;
    bool sawOldDate = false;
    // The key with its closing quotation mark, then the opening quotation mark of the value.
    while (scan.find("fecha_sorteo\"")) {
        anyDate = true;
        const std::size_t at = scan.position();
        const auto date = readAnswerDate(scan);
        if (!date) {
            return fail("not a date at " + std::to_string(at));
        }
        if (*date > newestDate) {
            // The combinations pair with the new dates by place, and the draws are appended in
            // reverse: only new draws listed first and newest first keep the archive in date
            // order (otherwise a later update would take an archived draw again).
            if (sawOldDate || (!newDates.empty() && *date >= newDates.back())) {
                return fail("new dates out of order");
            }
            newDates.push_back(*date);
        } else {
            sawOldDate = true;
        }
    }
    if (!anyDate) {
        return fail("no date in the answer");
    }

    // The i-th "combinacion" goes with the i-th new date.
    scan.rewind();
    for (std::size_t i = 0; i < newDates.size(); ++i) {
        storage::DrawRecord draw;
        // With its closing quotation mark, so that a longer key does not match.
        if (scan.find("combinacion\"")) {
            draw.numbers[0] = numberOf(scan.busca("\"", "-"));
            // Back onto the "-" that ended the first number.
            scan.setPosition(scan.position() - 1);
            for (std::size_t k = 1; k < 6; ++k) {
                draw.numbers[k] = numberOf(scan.busca("- ", " "));
            }
            draw.numbers[storage::DrawRecord::kComplementario] = numberOf(scan.busca("(", ")"));
            draw.numbers[storage::DrawRecord::kReintegro] = numberOf(scan.busca("(", ")"));
        }
        // A missing or 0 number ends the list: this draw and the older ones are dropped.
        if (std::any_of(draw.numbers.begin(), draw.numbers.begin() + 7,
                        [](std::int16_t v) { return v == 0; })) {
            break;
        }
        // A number the game cannot draw would later make the whole archive count as damaged.
        if (std::any_of(draw.numbers.begin(), draw.numbers.begin() + 7,
                        [](std::int16_t v) { return v > domain::kHighestNumber; }) ||
            draw.reintegro() > 9) {
            return fail("number out of range in combination " + std::to_string(i + 1));
        }
        draw.drawDate = newDates[i];
        out.newestFirst.push_back(draw);
        out.label59Texts.push_back(newDrawsText(out.newestFirst.size()));
    }
    return out;
}

MergeResult mergeResults(storage::DrawArchive& archive, std::string_view copy, int currentYear)
{
    MergeResult result;
    const ParsedResults parsed = parseResults(copy, archive.newestDate());
    result.label59Texts = parsed.label59Texts;

    if (parsed.failed) {
        // label59Texts tells how many had been accepted before the failure.
        if (parsed.label59Texts.empty()) {
            result.messages.push_back(corruptDataMessage());
            result.stopTimer = true;
            result.text1 = interpretationErrorText();
            result.parseFailed = true;
        } else {
            result.newDrawCount = static_cast<int>(parsed.label59Texts.size());
            result.messages.push_back(noDataYetMessage(currentYear));
        }
        return result;
    }

    if (!parsed.newestFirst.empty()) {
        const storage::IoResult written = archive.appendDraws(parsed.newestFirst);
        if (!written) {
            // Nothing new can be shown: the refreshes are skipped as after a failed parse.
            result.messages.push_back(
                session::storageFailureMessage(written, "guardar los sorteos nuevos"));
            result.parseFailed = true;
            result.stopTimer = true;
            result.drawStatusRefresh = true;
            return result;
        }
    }
    result.appended = static_cast<int>(parsed.newestFirst.size());
    result.complete = true;
    result.newDrawCount = result.appended;
    if (result.newDrawCount == 0) {
        result.messages.push_back(noNewDrawsMessage());
        result.newDrawCount = 1;
    }
    result.drawStatusRefresh = true;
    return result;
}

std::string newDrawsText(std::size_t n)
{
    return n == 1 ? "1 sorteo" : std::to_string(n) + " sorteos";
}

session::Message noNewDrawsMessage()
{
    return {"Todavía no hay sorteos nuevos.", "Pruebe más tarde", session::Icon::Information};
}

session::Message corruptDataMessage()
{
    return {"¡¡Datos corruptos o inválidos!! Si se repite en otros momentos este mismo error, "
            "posiblemente se ha de actualizar el programa. Pruebe más tarde.",
            "Error crítico", session::Icon::Error};
}

session::Message noDataYetMessage(int year)
{
    return {"Aun no hay datos de sorteos del " + std::to_string(year) + ".", "Pruebe mas tarde",
            session::Icon::Information};
}

std::string interpretationErrorText()
{
    return std::string("\nERROR DE INTERPRETACIÓN DE DATOS:\nSi más tarde se conecta y le vuelve a "
                       "suceder envie un email a: ") +
           addresses::kSupportEmail;
}

} // namespace kalibet::results
