/*
 * Holds one SQLite prepared statement from preparation to finalization. Binds chain on the
 * returned reference and note a failure in a shared flag, which step() consults before it calls
 * SQLite, so a caller tests just the final step() or run(). The column readers look at the row
 * step() last stopped on, so they belong after a SQLITE_ROW and before the next step(). Parameters
 * count from 1 and columns from 0, as in SQLite.
 */
#pragma once

#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace kalibet::money {

/// One prepared statement, finalized when it goes. A statement that did not prepare, or a
/// bind that failed, makes step() answer SQLITE_ERROR, so that a chain of binds is checked once.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql)
    {
        if (db == nullptr || sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    // A copy would finalize the same handle twice.
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Statement& bind(int i, double v)
    {
        m_bindOk = m_bindOk && ok() && sqlite3_bind_double(m_stmt, i, v) == SQLITE_OK;
        return *this;
    }
    Statement& bind(int i, std::int64_t v)
    {
        m_bindOk = m_bindOk && ok() && sqlite3_bind_int64(m_stmt, i, v) == SQLITE_OK;
        return *this;
    }
    Statement& bind(int i, const std::string& v)
    {
        // SQLITE_TRANSIENT makes SQLite copy the bytes during the call, so `v` may be a temporary.
        // The explicit length keeps embedded NUL characters.
        m_bindOk = m_bindOk && ok() &&
                   sqlite3_bind_text(m_stmt, i, v.data(), static_cast<int>(v.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& bindBlob(int i, const std::vector<std::uint8_t>& v)
    {
        m_bindOk = m_bindOk && ok() &&
                   sqlite3_bind_blob(m_stmt, i, v.data(), static_cast<int>(v.size()),
                                     SQLITE_TRANSIENT) == SQLITE_OK;
        return *this;
    }
    Statement& bindNull(int i)
    {
        m_bindOk = m_bindOk && ok() && sqlite3_bind_null(m_stmt, i) == SQLITE_OK;
        return *this;
    }
    /// SQLITE_ROW, SQLITE_DONE or an error.
    int step() { return ok() && m_bindOk ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    // True for a statement that ends without giving a row; a first row (SQLITE_ROW) counts as
    // false.
    bool run() { return step() == SQLITE_DONE; }

    bool isInteger(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_INTEGER; }
    bool isText(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_TEXT; }
    bool isNull(int c) const { return sqlite3_column_type(m_stmt, c) == SQLITE_NULL; }
    double real(int c) const { return sqlite3_column_double(m_stmt, c); }
    std::int64_t integer(int c) const { return sqlite3_column_int64(m_stmt, c); }
    std::string text(int c) const
    {
        // The text is fetched before its length: the fetch may convert the value to UTF-8, and the
        // byte count must be that of the converted form.
        const auto* t = sqlite3_column_text(m_stmt, c);
        return t == nullptr
                   ? std::string()
                   : std::string(reinterpret_cast<const char*>(t),
                                 static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, c)));
    }
    std::vector<std::uint8_t> blob(int c) const
    {
        const auto* b = static_cast<const std::uint8_t*>(sqlite3_column_blob(m_stmt, c));
        const int n = sqlite3_column_bytes(m_stmt, c);
        return b == nullptr || n <= 0 ? std::vector<std::uint8_t>()
                                      : std::vector<std::uint8_t>(b, b + n);
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
    // Once false it stays false, and the && in each bind then skips the SQLite call.
    bool m_bindOk = true;
};

} // namespace kalibet::money
