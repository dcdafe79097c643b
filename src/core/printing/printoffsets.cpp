/*
 * Reads, limits, shows and stores the two adjustments that shift a ticket's print on the paper.
 * parseOffset() turns typed text into a value within limits such as those of maxOffsets() and
 * minOffsets(), offsetText() turns a value back into text, and storeOffsets() writes the pair to
 * the settings file.
 */
#include "printing/printoffsets.h"

#include "domain/rules.h"
#include "storage/settingsfile.h"

#include <charconv>
#include <cstdio>

namespace kalibet::printing {

// What the paper leaves over at zero adjustment is the most they may be: a need of 180 mm on 210
// mm leaves 30. On paper that is too small the result is negative, and parseOffset() then accepts
// no number.
Point maxOffsets(Point paper)
{
    // The layout's need grows one for one with the adjustments.
    const Point need = paperNeeded({}, TicketOptions{PaperKind::Official, 0, 0, true});
    return {paper.x - need.x, paper.y - need.y};
}

Point minOffsets()
{
    return {0, kPenaLineAboveGridMm};
}

OffsetInput parseOffset(std::string_view text, double maxMm, double minMm)
{
    const std::string_view trimmed = domain::trimSpaces(text);
    if (trimmed.empty()) {
        return {OffsetStatus::Empty, 0};
    }
    std::string number;
    int separators = 0;
    int digits = 0;
    for (const char c : trimmed) {
        if (c >= '0' && c <= '9') {
            ++digits;
            number += c;
        } else if (c == ',' || c == '.') {
            ++separators;
            // std::from_chars reads only a point, whatever the locale. "1.234,5" has two
            // separators and is refused below.
            number += '.';
        } else {
            // A minus sign ends here too, so no negative value gets through.
            return {};
        }
    }
    if (digits == 0 || separators > 1) {
        return {};
    }
    if (number.back() == '.') {
        number += '0'; // "12," is 12 while the decimals are still being typed
    }
    if (number.front() == '.') {
        number.insert(number.begin(), '0');
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || value > maxMm) {
        return {};
    }
    if (value < minMm) {
        return {OffsetStatus::TooSmall, 0};
    }
    return {OffsetStatus::Valid, static_cast<float>(value)};
}

std::string offsetText(float value)
{
    char buf[32];
    // %g drops trailing zeros: 12.5 gives "12,5" and 7 gives "7".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
    std::string text = buf;
    for (char& c : text) {
        if (c == '.') {
            c = ',';
        }
    }
    return text;
}

session::Message blankOffsetMessage()
{
    return {"Te has dejado una coordenada en blanco. Introduce un número válido.", "EHEHEHH",
            session::Icon::Error};
}

session::Message offsetTooSmallMessage()
{
    return {"La Y ha de ser de 7 o más: la línea con el nombre de la peña se imprime 7 mm por "
            "encima de la casilla Nº 1 y quedaría fuera del papel.",
            kPrintTitle, session::Icon::Warning};
}

storage::IoResult storeOffsets(storage::SettingsFile& file, storage::SettingsRecord& settings,
                               float offsetX, float offsetY)
{
    // The record changes before the write, so it keeps the new values even when the write fails.
    settings.printOffset1 = offsetX;
    settings.printOffset2 = offsetY;
    return file.write(settings);
}

} // namespace kalibet::printing
