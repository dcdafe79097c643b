/*
 * Derives the status panel's values from the draws, the peñas and today's date, keeping no state
 * between calls. The newest draw's date drives both the next-draw texts and the update reminder,
 * and it is read from the end of the list, so the draws must come oldest first.
 */
#include "results/drawstatus.h"

#include "domain/rules.h"

#include <algorithm>

namespace kalibet::results {

namespace {

// Longest archive age, in days, that needs no reminder.
constexpr int kFreshDays = 7;
// Up to this age the reminder speaks of one week.
constexpr int kOneWeekDays = 16;

} // namespace

DrawStatus drawStatus(std::span<const storage::DrawRecord> draws,
                      std::span<const storage::PenaRecord> penas, domain::DayCount today)
{
    DrawStatus s;
    s.nextDrawRecord = static_cast<int>(draws.size()) + 1;
    for (const storage::DrawRecord& d : draws) {
        const bool played = std::any_of(penas.begin(), penas.end(), [&d](const auto& p) {
            return domain::playsOn(p.Diasajugar, p.Dia1, d.drawDate);
        });
        s.drawsPlayed += played ? 1 : 0;
    }
    // 0 stands for an empty archive, also in the age below, which then is today's whole day count.
    const domain::DayCount newest = draws.empty() ? 0 : draws.back().drawDate;

    s.label9[2] = std::to_string(penas.size());
    if (newest != 0) {
        s.label9[3] = domain::longDateText(newest);
        s.checksEnabled = true;
    } else {
        s.label9[3] = "Fichero de datos vacío.";
    }
    s.label9[4] = "- Próximo sorteo:";

    s.sliderEnabled = !draws.empty();
    s.sliderMaximum = static_cast<int>(draws.size());

    // The wait is therefore 0 or 1 day, even when the archive is weeks behind.
    s.nextDrawDate = today == newest ? today + 1 : today;
    s.label9[5] = domain::longDateText(s.nextDrawDate);
    s.label9[7] = s.nextDrawDate == today
                      ? std::string("¡Hoy sorteo!")
                      : "Faltan " + std::to_string(s.nextDrawDate - today) + " días";

    const long long age = static_cast<long long>(today) - newest;
    if (age > kFreshDays) {
        s.reminderVisible = true;
        s.timer2Enabled = true;
        // Ages 8 to 15 take this text; from 16 on the division rounds down, so 16 and 20 both give
        // 2 weeks.
        if (age < kOneWeekDays) {
            s.label9[6] = "Falta 1 semana por actualizar";
        } else if (!draws.empty()) {
            s.label9[6] = "Faltan " + std::to_string(age / 7) + " semanas por actualizar";
        } else {
            s.label9[6] = "No se ha actualizado nunca";
        }
    }
    return s;
}

} // namespace kalibet::results
