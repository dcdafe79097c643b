#pragma once

#include "domain/calendar.h"
#include "gestor/gestortab.h"
#include "gestor/memberspanel.h"
#include "storage/penarecord.h"
#include "uifixture.h"

#include <QColor>
#include <QDir>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

// What the tests of the main window's look share: many peñas, and pictures of what they show.
namespace kalibet::testing {

/// `count` simple peñas, the p-th with `betsOf(p)` bets, playing every day from `created`.
inline std::vector<storage::PenaRecord> manyPenas(int count, domain::DayCount created,
                                                  const std::function<int(int)>& betsOf)
{
    std::vector<storage::PenaRecord> out;
    for (int p = 0; p < count; ++p) {
        std::vector<std::array<std::int16_t, 6>> list;
        const int bets = betsOf(p);
        for (int b = 0; b < bets; ++b) {
            std::array<std::int16_t, 6> bet{};
            for (std::size_t i = 0; i < 6; ++i) {
                bet[i] = static_cast<std::int16_t>(1 + (p + b * 7 + static_cast<int>(i) * 8) % 49);
            }
            std::sort(bet.begin(), bet.end());
            list.push_back(bet);
        }
        out.push_back(
            makeSimplePena("Peña número " + std::to_string(p + 1), list, "Todos", created));
    }
    return out;
}

/// An organiser's list of `count` members of the peña `pena` ("Socio número 1" of 1 share,
/// "Socio número 2" of 2, "Socio número 3" of 3, then again), as "Importar socios (CSV)..."
/// reads it.
inline std::string membersList(const std::string& pena, int count)
{
    std::string text = "Peña;Nombre;Participaciones\n";
    for (int m = 0; m < count; ++m) {
        text += pena + ";Socio número " + std::to_string(m + 1) + ";" + std::to_string(1 + m % 3) +
                "\n";
    }
    return text;
}

/// The user imports the list `text` with "Importar socios (CSV)..." in the manager (the file
/// chooser answered with a file of the fixture's folder). False when nothing came in.
inline bool importMembers(UiFixture& f, ui::GestorTab* gestor, const std::string& text)
{
    f.dir.write("socios importados.csv", text);
    f.dialogs.files.push_back(QString::fromStdString((f.dir / "socios importados.csv").string()));
    const std::size_t before = f.dialogs.shown.size();
    QTest::mouseClick(gestor->socios->importar, Qt::LeftButton);
    return f.dialogs.shown.size() == before + 1 &&
           f.dialogs.shown.back().text.starts_with("Socios añadidos:");
}

/// Saves a picture of a widget, named with the screen's size, when KALIBET_SCREENSHOTS names a
/// folder.
inline void screenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("KALIBET_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QSize screen = widget->screen()->size();
        widget->grab().save(QStringLiteral("%1/%2-%3x%4.png")
                                .arg(folder, name)
                                .arg(screen.width())
                                .arg(screen.height()));
    }
}

/// The palette of a dark desktop theme, for the pictures and checks of the dark look.
inline QPalette darkDesktopPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2B, 0x2B, 0x2B));
    dark.setColor(QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xE8, 0xE8, 0xE8));
    dark.setColor(QPalette::Button, QColor(0x3A, 0x3A, 0x3A));
    dark.setColor(QPalette::ButtonText, QColor(0xE8, 0xE8, 0xE8));
    return dark;
}

} // namespace kalibet::testing
