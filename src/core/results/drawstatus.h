#pragma once

#include "domain/calendar.h"
#include "storage/drawrecord.h"
#include "storage/penarecord.h"

#include <array>
#include <span>
#include <string>

namespace kalibet::results {

/// The status panel and the controls the draw status refresh sets.
struct DrawStatus
{
    /// Archived draws that at least one peña plays (weekday or "Todos", on or after its Dia1).
    int drawsPlayed = 0;
    /// Number of whole records plus 1.
    int nextDrawRecord = 1;
    /// Texts of Label9 by index; indexes 0 and 1 are fixed captions and stay empty here.
    /// 2: number of peñas; 3: long date of the newest draw or "Fichero de datos vacío.";
    /// 4: "- Próximo sorteo:"; 5: long date of the next draw; 6: the update reminder (empty
    /// when there is none); 7: "¡Hoy sorteo!" or "Faltan 1 días".
    std::array<std::string, 8> label9;
    /// Label9 index 6 is shown (and Timer2 blinks it).
    bool reminderVisible = false;
    /// Timer2 runs.
    bool timer2Enabled = false;
    /// Check1 ("Histórico") and Check2 ("Ver sólo si hay premio") are enabled.
    bool checksEnabled = false;
    /// HScroll1 is enabled; its maximum is the number of draws.
    bool sliderEnabled = false;
    int sliderMaximum = 0;
    /// Date of the next draw (today, or tomorrow once today's draw is archived).
    domain::DayCount nextDrawDate = 0;
};

/// The draw status refresh over the archived draws (oldest first), the peñas in file order and
/// today's date. The window then runs the peña list refresh.
DrawStatus drawStatus(std::span<const storage::DrawRecord> draws,
                      std::span<const storage::PenaRecord> penas, domain::DayCount today);

} // namespace kalibet::results
