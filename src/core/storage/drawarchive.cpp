/*
 * Keeps the draw archive as a file plus a decoded copy in memory, and readers use only the copy.
 * Changes build the complete new file content first, swap it in atomically, then reopen the file
 * and decode it again, so memory follows the disk instead of being edited alongside it. Calls that
 * bring in a whole new set of draws write the backup before they touch the archive.
 */
#include "storage/drawarchive.h"

#include <cerrno>

namespace kalibet::storage {

DrawArchive::DrawArchive(std::filesystem::path folder)
    : m_folder(std::move(folder))
{}

IoResult DrawArchive::open()
{
    const IoResult r = m_file.open(filePath(), DrawRecord::kSize);
    // Runs even when the open failed, so the copy in memory is rebuilt either way; the caller
    // learns of the failure from the result.
    countRefresh();
    return r;
}

void DrawArchive::close()
{
    m_file.close();
}

IoResult DrawArchive::reopen()
{
    m_file.close();
    return open();
}

void DrawArchive::countRefresh()
{
    const std::vector<std::uint8_t> bytes = m_file.readAll();
    // Integer division drops a partial record at the end: 50 bytes give 2 draws.
    const std::size_t count = bytes.size() / DrawRecord::kSize;
    m_draws.clear();
    m_draws.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        m_draws.push_back(decodeDraw(std::span<const std::uint8_t, DrawRecord::kSize>(
            bytes.data() + i * DrawRecord::kSize, DrawRecord::kSize)));
    }
    m_current = m_draws.empty() ? DrawRecord{} : m_draws.back();
}

const DrawRecord* DrawArchive::readDraw(int n) const
{
    // The test for n below 1 comes first, since a negative n would turn into a huge value in the
    // cast.
    if (n < 1 || static_cast<std::size_t>(n) > m_draws.size()) {
        return nullptr;
    }
    return &m_draws[static_cast<std::size_t>(n - 1)];
}

IoResult DrawArchive::appendDraws(std::span<const DrawRecord> newestFirst)
{
    if (newestFirst.empty()) {
        return {};
    }
    if (m_draws.size() + newestFirst.size() > kMaxDraws) {
        return {IoError::Failed, EFBIG};
    }
    // The whole archive is written anew through kalinume.tmp: a crash or a full disk in the
    // middle leaves the old archive or the new one, never some of the new draws or half a record.
    if (m_file.isOpen() && !m_file.isWritable()) {
        return {IoError::PermissionDenied, EACCES};
    }
    std::vector<std::uint8_t> content;
    if (const IoResult r = readWholeFile(filePath(), content); !r) {
        return r;
    }
    if (content.size() < m_draws.size() * DrawRecord::kSize) {
        return {IoError::Failed, EIO}; // changed behind our back: write nothing
    }
    // With 2 draws in memory and 50 bytes on disk, the content is cut to 48, so the first new
    // record starts on a record boundary.
    content.resize(m_draws.size() * DrawRecord::kSize); // a torn last record is no draw
    content.reserve(content.size() + newestFirst.size() * DrawRecord::kSize);
    // Walked backwards because the input is newest first and the file is oldest first.
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {
        const auto bytes = encodeDraw(*it);
        content.insert(content.end(), bytes.begin(), bytes.end());
    }
    return replaceWith(content);
}

IoResult DrawArchive::replaceWith(std::span<const std::uint8_t> content)
{
    const IoResult r = replaceFileAtomically(filePath(), m_folder / kTempName, content);
    // On failure the draws in memory and the open file stay as they were.
    if (!r) {
        return r;
    }
    return reopen();
}

IoResult DrawArchive::deleteDraw(int k)
{
    std::vector<std::uint8_t> content;
    if (const IoResult r = m_file.readAllExcept(k, content); !r) {
        return r;
    }
    return replaceWith(content);
}

IoResult DrawArchive::deleteAllDraws()
{
    return replaceWith({});
}

bool DrawArchive::testArchiveFile(const std::filesystem::path& candidate)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(candidate, ec)) {
        return false;
    }
    // Read only: the test never creates or changes the candidate.
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(candidate, bytes)) {
        return false;
    }
    const std::size_t count = bytes.size() / DrawRecord::kSize;
    if (count == 0) {
        return false;
    }
    const DrawRecord last = decodeDraw(std::span<const std::uint8_t, DrawRecord::kSize>(
        bytes.data() + (count - 1) * DrawRecord::kSize, DrawRecord::kSize));
    // decodeDraw turns an unusable date into 0, so such a record fails here too.
    return last.drawDate > 1;
}

IoResult DrawArchive::backUp() const
{
    std::vector<std::uint8_t> current;
    // A missing archive is no error here; the backup is still written.
    if (IoResult r = readWholeFile(filePath(), current); !r && r.error != IoError::NotFound) {
        return r;
    }
    return replaceFileAtomically(m_folder / kBackupName, m_folder / kTempName, current);
}

IoResult DrawArchive::replaceArchive(const std::filesystem::path& candidate)
{
    // A failed backup ends the call while the archive is still untouched.
    if (IoResult r = backUp(); !r) {
        return r;
    }
    if (IoResult r = copyFileAtomically(candidate, filePath(), m_folder / kTempName); !r) {
        return r;
    }
    return reopen();
}

IoResult DrawArchive::replaceDraws(std::span<const DrawRecord> draws)
{
    if (draws.size() > kMaxDraws) {
        return {IoError::Failed, EFBIG};
    }
    std::vector<std::uint8_t> content;
    content.reserve(draws.size() * DrawRecord::kSize);
    for (const DrawRecord& d : draws) {
        const auto bytes = encodeDraw(d);
        content.insert(content.end(), bytes.begin(), bytes.end());
    }
    // The draws are already encoded by now, so the caller may pass a span from draws(), which the
    // reopen below invalidates.
    if (IoResult r = backUp(); !r) {
        return r;
    }
    return replaceWith(content);
}

IoResult DrawArchive::emptyInvalidArchive()
{
    return deleteAllDraws();
}

} // namespace kalibet::storage
