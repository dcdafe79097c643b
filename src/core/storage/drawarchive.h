#pragma once

#include "domain/calendar.h"
#include "storage/drawrecord.h"
#include "storage/recordfile.h"

#include <filesystem>
#include <span>
#include <vector>

namespace kalibet::storage {

/// The draw archive kalinume.dat: 24-byte records, oldest draw first.
///
/// The file stays open from open() to close(). count refresh reads every whole record into
/// memory; the readers below serve from that copy, so walks over all draws cost no disk reads.
/// Every change goes to the disk before it returns, and rewrites replace the file atomically.
class DrawArchive
{
public:
    static constexpr const char* kFileName = "kalinume.dat";
    static constexpr const char* kTempName = "kalinume.tmp";
    static constexpr const char* kBackupName = "kalinume.bak";
    /// nextDrawRecord is a signed 16-bit counter, so the archive holds at most this many draws.
    static constexpr std::size_t kMaxDraws = 32766;

    explicit DrawArchive(std::filesystem::path folder = {});

    /// Opens kalinume.dat in the folder (created empty when missing) and runs the count refresh.
    IoResult open();
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path filePath() const { return m_folder / kFileName; }

    /// Re-reads the file: every whole record counts, stray bytes after the last one do not.
    /// Sets nextDrawRecord and currentDraw (the newest draw, or an empty record with date 0).
    void countRefresh();

    /// Number of whole records plus 1 (1 for an empty archive).
    int nextDrawRecord() const { return static_cast<int>(m_draws.size()) + 1; }
    /// Number of draws in the archive.
    std::size_t drawCount() const { return m_draws.size(); }
    /// The newest draw after a count refresh (date 0 when the archive is empty).
    const DrawRecord& currentDraw() const { return m_current; }
    /// Date of the newest draw, 0 when there is none.
    domain::DayCount newestDate() const { return m_current.drawDate; }

    /// Draw n (1-based, 1..nextDrawRecord - 1); nullptr outside that range.
    const DrawRecord* readDraw(int n) const;
    /// Every draw, oldest first.
    std::span<const DrawRecord> draws() const { return m_draws; }

    /// Appends new draws given newest first (as the results service lists them): the oldest goes
    /// to record nextDrawRecord, the newest last. The archive is rewritten whole through
    /// kalinume.tmp, so it is either the old one or the new one after any crash. Then count
    /// refresh. Refuses (Failed, EFBIG) when the archive would pass kMaxDraws.
    IoResult appendDraws(std::span<const DrawRecord> newestFirst);

    /// Rewrites the archive without record k (1-based) and runs the count refresh.
    IoResult deleteDraw(int k);

    /// Empties the archive.
    IoResult deleteAllDraws();

    /// Accepts a candidate archive when its last whole record has a date later than 1 that has a
    /// weekday name. Nothing else is tested; an empty or missing file is rejected.
    static bool testArchiveFile(const std::filesystem::path& candidate);

    /// Backs kalinume.dat up to kalinume.bak, then copies the candidate over kalinume.dat
    /// (atomically), reopens and runs the count refresh.
    IoResult replaceArchive(const std::filesystem::path& candidate);

    /// Backs kalinume.dat up to kalinume.bak, then puts these draws in its place in one atomic
    /// rewrite, reopens and runs the count refresh. Refuses (Failed, EFBIG) more than kMaxDraws.
    IoResult replaceDraws(std::span<const DrawRecord> draws);

    /// Starts an empty archive after the walk found it damaged (the caller shows the message).
    IoResult emptyInvalidArchive();

    /// False when the newest archived draw is dated after today (the download must not start).
    bool clockCheck(domain::DayCount today) const { return m_current.drawDate <= today; }

private:
    IoResult reopen();
    /// Copies kalinume.dat (as it is now) to kalinume.bak, atomically.
    IoResult backUp() const;
    /// Replaces kalinume.dat with `content` atomically, then reopens it.
    IoResult replaceWith(std::span<const std::uint8_t> content);

    std::filesystem::path m_folder;
    RecordFile m_file;
    std::vector<DrawRecord> m_draws;
    DrawRecord m_current;
};

} // namespace kalibet::storage
