/*
 * Checks the texts, flags and counts that drawStatus works out from a list of draws, a list of
 * peñas and today's date. Draw dates are offsets in days from the fixed kToday, so weekdays and
 * ages can be reckoned by hand. The records are made in memory, with no archive or window, and
 * each test reads the returned status, whose texts sit in label9 by position.
 */
#include "answers.h"
#include "domain/calendar.h"
#include "results/drawstatus.h"

#include <gtest/gtest.h>

namespace domain = kalibet::domain;
namespace storage = kalibet::storage;
namespace results = kalibet::results;
namespace kt = kalibet::testing;

namespace {

const domain::DayCount kToday = domain::dayCountFromCivil(2025, 1, 20); // a Monday

// Only the date matters here; the sample's own date is replaced.
storage::DrawRecord drawOn(domain::DayCount date)
{
    storage::DrawRecord d = kt::sampleDraw(2000, 1, 1);
    d.drawDate = date;
    return d;
}

storage::PenaRecord pena(std::string days, domain::DayCount dia1)
{
    storage::PenaRecord p;
    p.Nombre = "Prueba";
    p.Diasajugar = std::move(days);
    p.Dia1 = dia1;
    p.NumApuestas = 1;
    return p;
}

} // namespace

// With no draws the next one is today itself, and its record is number 1, since records are
// counted from 1.
TEST(DrawStatus, EmptyArchive)
{
    const auto s = results::drawStatus({}, {}, kToday);
    EXPECT_EQ(s.label9[2], "0");
    EXPECT_EQ(s.label9[3], "Fichero de datos vacío.");
    EXPECT_EQ(s.label9[4], "- Próximo sorteo:");
    EXPECT_EQ(s.label9[5], "Lunes, 20 de enero del 2025");
    EXPECT_EQ(s.label9[7], "¡Hoy sorteo!");
    EXPECT_EQ(s.label9[6], "No se ha actualizado nunca");
    EXPECT_TRUE(s.reminderVisible);
    EXPECT_TRUE(s.timer2Enabled);
    EXPECT_FALSE(s.checksEnabled);
    EXPECT_FALSE(s.sliderEnabled);
    EXPECT_EQ(s.drawsPlayed, 0);
    EXPECT_EQ(s.nextDrawRecord, 1);
}

// The next draw is the day after the newest one: tomorrow if today's is held, today if the newest
// is yesterday's.
TEST(DrawStatus, NextDrawAndCountdown)
{
    const std::vector today{drawOn(kToday - 1), drawOn(kToday)};
    const auto s = results::drawStatus(today, {}, kToday);
    EXPECT_EQ(s.label9[3], "Lunes, 20 de enero del 2025");
    EXPECT_EQ(s.label9[5], "Martes, 21 de enero del 2025");
    EXPECT_EQ(s.label9[7], "Faltan 1 días");
    EXPECT_FALSE(s.reminderVisible);
    EXPECT_FALSE(s.timer2Enabled);
    EXPECT_TRUE(s.checksEnabled);
    EXPECT_TRUE(s.sliderEnabled);
    EXPECT_EQ(s.sliderMaximum, 2);
    EXPECT_EQ(s.nextDrawRecord, 3);

    const std::vector yesterday{drawOn(kToday - 1)};
    const auto y = results::drawStatus(yesterday, {}, kToday);
    EXPECT_EQ(y.label9[3], "Domingo, 19 de enero del 2025");
    EXPECT_EQ(y.label9[5], "Lunes, 20 de enero del 2025");
    EXPECT_EQ(y.label9[7], "¡Hoy sorteo!");
}

TEST(DrawStatus, ReminderByAgeOfTheNewestDraw)
{
    struct Case
    {
        int days;
        const char* text; // nullptr: no reminder
    };
    // No reminder up to 7 days. From 8 to 15 it says one week, though 15 / 7 is 2; from 16 on it
    // gives whole weeks, as 30 / 7 = 4 and 400 / 7 = 57.
    for (const Case c :
         {Case{0, nullptr}, Case{7, nullptr}, Case{8, "Falta 1 semana por actualizar"},
          Case{15, "Falta 1 semana por actualizar"}, Case{16, "Faltan 2 semanas por actualizar"},
          Case{30, "Faltan 4 semanas por actualizar"},
          Case{400, "Faltan 57 semanas por actualizar"}}) {
        // The older draw shows that the age is taken from the newest.
        const std::vector draws{drawOn(kToday - 500), drawOn(kToday - c.days)};
        const auto s = results::drawStatus(draws, {}, kToday);
        EXPECT_EQ(s.reminderVisible, c.text != nullptr) << c.days;
        EXPECT_EQ(s.timer2Enabled, c.text != nullptr) << c.days;
        EXPECT_EQ(s.label9[6], c.text == nullptr ? "" : c.text) << c.days;
    }
}

TEST(DrawStatus, DrawsPlayedFollowsThePlaysOnRule)
{
    // Mondays before today, and one Tuesday.
    const std::vector draws{drawOn(kToday - 14), drawOn(kToday - 7), drawOn(kToday - 6),
                            drawOn(kToday)};
    // Created today, playing Mondays: only today's draw counts.
    EXPECT_EQ(results::drawStatus(draws, std::vector{pena("Lunes          ", kToday)}, kToday)
                  .drawsPlayed,
              1);
    // Without today's draw none is left on or after the peña's Dia1.
    const std::vector olderMondays(draws.begin(), draws.end() - 1);
    EXPECT_EQ(
        results::drawStatus(olderMondays, std::vector{pena("Lunes", kToday)}, kToday).drawsPlayed,
        0);
    // Two peñas playing the same draws count each draw once.
    const std::vector both{pena("Lunes", kToday - 30), pena("Todos", kToday - 30)};
    const auto s = results::drawStatus(draws, both, kToday);
    EXPECT_EQ(s.drawsPlayed, 4);
    EXPECT_EQ(s.label9[2], "2");
    EXPECT_EQ(
        results::drawStatus(draws, std::vector{pena("Martes", kToday - 30)}, kToday).drawsPlayed,
        1);
}
