#pragma once

#include "domain/clock.h"
#include "fakedialogs.h"
#include "shell/principal.h"
#include "storage/drawrecord.h"
#include "storage/penarecord.h"
#include "tempdir.h"

#include <QByteArray>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemModel;

namespace kalibet::results {
class HttpClient;
}

namespace kalibet::testing {

/// A data folder for the main window: tablas.bin, an archive and a peña file, with a fixed
/// clock and scripted dialogs.
struct UiFixture
{
    explicit UiFixture(domain::DayCount today);
    ~UiFixture();

    void writeDraws(const std::vector<storage::DrawRecord>& draws) const;
    void writePenas(const std::vector<storage::PenaRecord>& penas) const;
    std::vector<storage::PenaRecord> readPenas() const;

    /// Builds the main window (not started). `http` defaults to a client that never connects.
    ui::Principal& window(results::HttpClient* http = nullptr, std::string host = {},
                          results::HttpClient* files = nullptr);

    TempDir dir;
    domain::FixedClock clock;
    FakeDialogs dialogs;
    std::unique_ptr<results::HttpClient> offline;
    std::unique_ptr<ui::Principal> principal;
};

/// The user's documents folder as the desktop names it (XDG user-dirs, through
/// XDG_CONFIG_HOME), a folder of the test while this lives. Windows names it in the user's
/// profile, which no variable moves: there it is that folder, as Qt finds it.
struct DocumentsFolder
{
    DocumentsFolder();
    ~DocumentsFolder();
    DocumentsFolder(const DocumentsFolder&) = delete;
    DocumentsFolder& operator=(const DocumentsFolder&) = delete;

    TempDir home;
    std::filesystem::path folder;
    QByteArray previous;
};

/// A draw with these numbers (six, complementario, reintegro) on a date.
storage::DrawRecord makeDraw(domain::DayCount date, std::array<std::int16_t, 8> numbers);

/// A simple peña with these bets, playing `days` from `dia1`.
storage::PenaRecord makeSimplePena(const std::string& name,
                                   const std::vector<std::array<std::int16_t, 6>>& bets,
                                   const std::string& days, domain::DayCount dia1);

/// A multiple peña of a code (501..506) with its numbers.
storage::PenaRecord makeMultiplePena(const std::string& name, std::int16_t code,
                                     const std::vector<std::int16_t>& numbers,
                                     const std::string& days, domain::DayCount dia1);

/// Text of a cell of a model.
QString cellText(const QAbstractItemModel& model, int row, int column);
/// Colour of a cell's text (invalid when the default).
QColor cellColour(const QAbstractItemModel& model, int row, int column);

} // namespace kalibet::testing
