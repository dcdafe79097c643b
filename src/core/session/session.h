#pragma once

#include "domain/clock.h"
#include "members/memberbook.h"
#include "money/amountsfile.h"
#include "money/moneybook.h"
#include "session/datafolder.h"
#include "session/messages.h"
#include "stats/selection.h"
#include "storage/drawarchive.h"
#include "storage/foldermemory.h"
#include "storage/penafile.h"
#include "storage/recordfile.h"
#include "storage/settingsfile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kalibet::session {

/// The state the main window owns for the whole run: the open data files, the settings record,
/// the record counters and the flags shared by the windows. One object, created by the main
/// window and handed by reference to the windows that need it.
class Session
{
public:
    static constexpr const char* kDownloadCopyName = "kaliwww.txt";
    /// The user's guide, shipped in the program's folder ("Instrucciones" opens it offline).
    static constexpr const char* kGuideName = "guia/index.html";

    /// The program's files and the user's in one folder.
    Session(std::filesystem::path dataPath, const domain::Clock& clock);
    /// The shipped read-only files in `folders.program`, the user's files in `folders.data`.
    Session(DataFolders folders, const domain::Clock& clock);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    const std::filesystem::path& dataPath() const { return m_dataPath; }
    std::filesystem::path pathOf(const char* name) const { return m_dataPath / name; }
    /// The folder of the shipped read-only files (tablas.bin, historico.csv, reports/, guia/).
    const std::filesystem::path& programPath() const { return m_programPath; }
    std::filesystem::path shippedPath(const char* name) const { return m_programPath / name; }
    DataFolders folders() const { return {m_programPath, m_dataPath}; }
    const domain::Clock& clock() const { return m_clock; }
    domain::DayCount today() const { return m_clock.today(); }

    // Start-up, in this order.

    /// Deletes kaliapu.tmp and kalinume.tmp left over from an interrupted rewrite.
    void deleteLeftoverTemp();
    /// Opens kaliapu.dat, kalinume.dat and kaliwww.txt, creating missing ones, and reads the
    /// prize amounts (a damaged kalipremios.csv is set aside: see takeAmountsNotice).
    void openDataFiles();
    /// The message that kalipremios.csv held lines that could not be read (their numbers, where
    /// the file was kept aside), the first time it is asked for after the load; nothing
    /// afterwards.
    std::optional<Message> takeAmountsNotice();
    /// The "¡Vaya hombre!" message, naming where it looked, when tablas.bin is missing from the
    /// program's folder; nothing when it is there.
    std::optional<Message> checkTablesFile() const;
    /// Loads knums.ini with its defaults.
    void loadSettings();
    /// True when the peña file is in the older format and must be converted.
    bool penaFileIsLegacy() const { return m_penas.isLegacy(); }
    /// Converts the older peña file (errors are ignored by start-up).
    storage::IoResult convertLegacyPenas() { return m_penas.convertLegacy(); }

    /// First-activation check: the welcome message when the peña file is empty.
    std::optional<Message> activate();

    /// Exit path: closes every open file.
    void closeAll();

    // Files.
    storage::DrawArchive& archive() { return m_archive; }
    const storage::DrawArchive& archive() const { return m_archive; }
    storage::PenaFile& penas() { return m_penas; }
    const storage::PenaFile& penas() const { return m_penas; }
    storage::SettingsFile& settingsFile() { return m_settingsFile; }
    storage::RecordFile& downloadCopy() { return m_downloadCopy; }
    /// The prize amounts of the draws (kalipremios.csv), read by openDataFiles.
    money::PrizeAmountsFile& amounts() { return m_amounts; }
    const money::PrizeAmountsFile& amounts() const { return m_amounts; }

    /// The money of the peñas over the history of their bets and of the price (kalihistoria.db),
    /// brought in step first with the peña file and the settings' price as they are now. Every
    /// window that shows or writes euros asks here, so that no way of changing a peña (the
    /// editor, "Editar Peña", the imports, the conversion of an older file) or the price is
    /// missed: those only write their files, and the change takes the moment of the next look.
    money::MoneyBook& moneyBook();
    /// The peña at record `position` was deleted from the peña file: its history goes with it
    /// and the later peñas keep theirs.
    void penaDeleted(int position);
    /// What went wrong with the history (a damaged file set aside, a write refused), once a run.
    std::optional<Message> takeHistoryNotice();

    /// The members of the peñas, kept beside their history: moneyBook() brings it in step first.
    members::MemberBook& memberBook();
    /// The members of the peña at `position` (1-based). When their rows were found damaged, the
    /// file is set aside, the new history is brought in step with the peña file and the user is
    /// told once (takeHistoryNotice); `out` is then empty.
    members::Outcome loadMembers(int position, members::PenaMembers& out);
    /// The same for every peña of the file, one entry each.
    members::Outcome loadAllMembers(std::vector<members::PenaMembers>& out);
    /// The members' rows were found damaged and the file set aside (by a load or an import):
    /// the new history is brought in step with the peña file, and the user is told once unless
    /// `told` already.
    void membersSetAside(const members::Outcome& outcome, bool told);

    /// The folder each file command last used (kalicarpetas.txt in the data folder).
    storage::FolderMemory& lastFolders() { return m_lastFolders; }
    std::filesystem::path tablesPath() const;

    /// The settings record the main window runs with.
    storage::SettingsRecord settings;

    // Shared counters and flags (see the windows that use them).
    int nextPenaRecord = 1;
    int selectedPena = 0;
    int editingPena = 0;
    int newPenaType = 0;
    int selectedTableOrdinal = 0;
    int editorPrefilled = 0;
    /// Bets stored so far by the peña editor (in editing mode: the shown bet's number minus 1).
    int betsEntered = 0;
    int activationCount = 0;
    int penasChanged = 0;
    int drawsPlayed = 0;

    // Statistics and the automatic creation wizard.
    /// The last draw selection: count, dates, selectionBusy.
    stats::SelectionState selection;
    /// The number tallies of the last selection walk.
    stats::NumberTallies tallies;
    /// The "Sorteos" row as last described (its Diasajugar outlives a selection without weekdays).
    stats::SorteosRow sorteosRow;
    /// The ranking of the last number count chosen in the wizard: rankedNumbers, rankedCounts.
    /// The peña editor's prefill and random bet use the first rankedNumbers.
    stats::Ranking ranking;

private:
    std::filesystem::path m_dataPath;
    std::filesystem::path m_programPath;
    const domain::Clock& m_clock;
    storage::DrawArchive m_archive;
    storage::PenaFile m_penas;
    storage::SettingsFile m_settingsFile;
    storage::RecordFile m_downloadCopy;
    money::PrizeAmountsFile m_amounts;
    storage::FolderMemory m_lastFolders;
    std::optional<Message> m_amountsNotice;
    money::MoneyBook m_moneyBook;
    bool m_moneyBookOpen = false;
    /// What the history last saw: the peña file's plays (a hash) and the price.
    std::optional<std::uint64_t> m_moneyBookPenas;
    double m_moneyBookPrice = 0;
    std::optional<Message> m_historyNotice;
    bool m_historyTold = false;
    members::MemberBook m_memberBook{m_moneyBook.history()};
    void noteHistory(const money::HistoryResult& result);
};

} // namespace kalibet::session
