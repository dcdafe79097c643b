#include "reports/reportdatabase.h"

#include "domain/rules.h"
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <system_error>
#include <utility>

namespace kalibet::reports {

namespace {

struct TableSpec
{
    const char* name;
    /// Also the text SQLite keeps of it in sqlite_master: a table we made holds exactly this.
    const char* create;
    /// The table holds one row that the writers overwrite.
    bool singleRow;
};

// Fixed statements only; every value goes in through a bound parameter.
const std::vector<TableSpec>& tables()
{
    static const std::vector<TableSpec> specs = {
        {"Peña",
         "CREATE TABLE \"Peña\" (\"Diasajugar\" TEXT, \"Dinero\" REAL, \"Nombre\" TEXT, "
         "\"Dia1\" TEXT, \"Dia2\" TEXT, \"Aciertos\" TEXT, \"Sorteos\" INTEGER, \"3\" INTEGER, "
         "\"4\" INTEGER, \"5\" INTEGER, \"5C\" INTEGER, \"6\" INTEGER)",
         true},
        {"Peñanums", "CREATE TABLE \"Peñanums\" (\"Numeros\" TEXT)", false},
        {"Informe", "CREATE TABLE \"Informe\" (\"Frase\" TEXT)", true},
        {"Sorteos",
         "CREATE TABLE \"Sorteos\" (\"Dia1\" TEXT, \"Dia2\" TEXT, \"Total\" INTEGER, "
         "\"Diasajugar\" TEXT)",
         true},
        {"Numeros", "CREATE TABLE \"Numeros\" (\"Numero\" INTEGER, \"Veces\" INTEGER)", false},
        {"Dinero",
         "CREATE TABLE \"Dinero\" (\"Nombre\" TEXT, \"Dia1\" TEXT, \"Ganado\" TEXT, "
         "\"Gastado\" TEXT, \"Balance\" TEXT, \"SinImporte\" INTEGER)",
         true},
        // The money's further figures: a table of its own, so that a file of an earlier
        // version only gains it.
        {"DineroMas",
         "CREATE TABLE \"DineroMas\" (\"Nombre\" TEXT, \"Dia1\" TEXT, \"Netos\" TEXT, "
         "\"Pendientes\" TEXT, \"Nota\" TEXT)",
         true},
    };
    return specs;
}

/// A failure that comes from what the file holds rather than from the machine. Our statements
/// are fixed and right for the tables we make, so besides a file that is not a database or is
/// corrupt, an error of a statement (an unsupported file format, a schema SQLite cannot read),
/// a broken constraint or a type mismatch can only come from a file we did not make. Disk,
/// permission, memory and locking failures are the machine's; misuse and range errors would be
/// ours, and never a reason to set the file aside.
bool isDamage(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return true;
    default:
        return false;
    }
}

/// A prepared statement, finalized when it goes.
class Statement
{
public:
    Statement(sqlite3* db, const char* sql)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(m_stmt); }

    /// Result of the preparation.
    int prepared() const { return m_rc; }

    int bind(int index, std::string_view text)
    {
        return sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT);
    }
    int bind(int index, long long value) { return sqlite3_bind_int64(m_stmt, index, value); }
    int bind(int index, int value) { return bind(index, static_cast<long long>(value)); }
    int bindReal(int index, double value) { return sqlite3_bind_double(m_stmt, index, value); }
    int bindDate(int index, domain::DayCount day)
    {
        if (day == 0) {
            return sqlite3_bind_null(m_stmt, index);
        }
        return bind(index, isoDate(day));
    }

    int step() { return sqlite3_step(m_stmt); }
    void reset() { sqlite3_reset(m_stmt); }

    std::string text(int column) const
    {
        const unsigned char* t = sqlite3_column_text(m_stmt, column);
        const int n = sqlite3_column_bytes(m_stmt, column);
        return t == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(t), n);
    }
    long long integer(int column) const { return sqlite3_column_int64(m_stmt, column); }
    double real(int column) const { return sqlite3_column_double(m_stmt, column); }
    bool isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }

private:
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

/// Runs a statement without parameters or results; the step's code (SQLITE_OK when done).
int run(sqlite3* db, const char* sql)
{
    Statement s(db, sql);
    if (s.prepared() != SQLITE_OK) {
        return s.prepared();
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        rc = s.step();
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// One connection, closed when it goes.
class Connection
{
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }

    int open(const std::filesystem::path& path)
    {
        close();
        const int rc = sqlite3_open_v2(platform::utf8Path(path).c_str(), &m_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (m_db != nullptr) {
            sqlite3_extended_result_codes(m_db, 1);
            sqlite3_busy_timeout(m_db, 2000);
            // The file only holds copies of what the views show and a damaged one is rebuilt:
            // waiting for the disk at every write would make each click on a peña pause. A
            // transaction is still all or nothing for the program.
            if (rc == SQLITE_OK) {
                (void)run(m_db, "PRAGMA synchronous = OFF");
            }
        }
        return rc;
    }
    void close()
    {
        if (m_db != nullptr) {
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
    }
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

DbResult failure(sqlite3* db, int rc)
{
    DbResult r;
    r.code = rc;
    r.detail = sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    const int err = db != nullptr ? platform::errnoFromSystemError(sqlite3_system_errno(db)) : 0;
    const bool refused = err == EACCES || err == EPERM || err == EROFS;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_AUTH ||
        ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && refused)) {
        r.status = DbStatus::PermissionDenied;
    } else {
        r.status = DbStatus::Failed;
    }
    return r;
}

/// The code of the first step that failed (SQLITE_OK when every one succeeded).
enum class Check : std::uint8_t
{
    Ready,
    Damaged,
    Error
};

/// Checks the file and creates what is missing. `rc` carries the failing code of an Error.
Check prepareSchema(sqlite3* db, int& rc)
{
    // A file that is not a database answers the first statement with SQLITE_NOTADB.
    {
        Statement check(db, "PRAGMA quick_check");
        rc = check.prepared();
        if (rc == SQLITE_OK) {
            rc = check.step();
            if (rc == SQLITE_ROW) {
                if (check.text(0) != "ok") {
                    return Check::Damaged;
                }
                rc = SQLITE_OK;
            } else if (rc == SQLITE_DONE) {
                rc = SQLITE_OK;
            }
        }
        if (rc != SQLITE_OK) {
            return isDamage(rc) ? Check::Damaged : Check::Error;
        }
    }
    // A file whose header forbids writing (a newer file format) reads well but refuses every
    // write with SQLITE_READONLY; when the system lets us write the file, that is the file's
    // doing, not a permission.
    if (sqlite3_db_readonly(db, "main") == 1) {
        const char* file = sqlite3_db_filename(db, "main");
        if (file != nullptr && platform::canWrite(platform::pathFromUtf8(file))) {
            return Check::Damaged;
        }
    }
    // Our five tables exactly as we create them, and nothing else: any other object (a table of
    // another shape, a view, a trigger, an index) was not made by this program, and our fixed
    // statements could fail on it or do other than they say.
    std::vector<const TableSpec*> present;
    {
        Statement schema(db, "SELECT type, name, sql FROM sqlite_master");
        rc = schema.prepared();
        while (rc == SQLITE_OK && (rc = schema.step()) == SQLITE_ROW) {
            const std::string type = schema.text(0);
            const std::string name = schema.text(1);
            const std::string sql = schema.text(2);
            const auto ours =
                std::find_if(tables().begin(), tables().end(), [&](const TableSpec& t) {
                    return type == "table" && name == t.name && sql == t.create;
                });
            if (ours == tables().end()) {
                return Check::Damaged;
            }
            present.push_back(&*ours);
            rc = SQLITE_OK;
        }
        if (rc != SQLITE_DONE) {
            return isDamage(rc) ? Check::Damaged : Check::Error;
        }
    }
    std::vector<const TableSpec*> missing;
    std::vector<const TableSpec*> rowless;
    for (const TableSpec& t : tables()) {
        if (std::find(present.begin(), present.end(), &t) == present.end()) {
            missing.push_back(&t);
            continue;
        }
        if (t.singleRow) {
            const std::string sql = std::string("SELECT count(*) FROM \"") + t.name + "\"";
            Statement count(db, sql.c_str());
            rc = count.prepared();
            if (rc == SQLITE_OK) {
                rc = count.step();
            }
            if (rc != SQLITE_ROW) {
                return isDamage(rc) ? Check::Damaged : Check::Error;
            }
            if (count.integer(0) == 0) {
                rowless.push_back(&t);
            }
        }
    }
    rc = SQLITE_OK;
    if (missing.empty() && rowless.empty()) {
        return Check::Ready;
    }
    rc = run(db, "BEGIN IMMEDIATE");
    for (const TableSpec* t : missing) {
        if (rc == SQLITE_OK) {
            rc = run(db, t->create);
        }
        if (t->singleRow) {
            rowless.push_back(t);
        }
    }
    for (const TableSpec* t : rowless) {
        if (rc == SQLITE_OK) {
            const std::string sql = std::string("INSERT INTO \"") + t->name + "\" DEFAULT VALUES";
            rc = run(db, sql.c_str());
        }
    }
    if (rc == SQLITE_OK) {
        rc = run(db, "COMMIT");
    }
    if (rc != SQLITE_OK) {
        const int failed = rc;
        (void)run(db, "ROLLBACK");
        rc = failed;
        return isDamage(rc) ? Check::Damaged : Check::Error;
    }
    return Check::Ready;
}

/// Keeps the damaged file (and its journal) aside so that a fresh one can be built.
bool setAside(const std::filesystem::path& folder)
{
    std::error_code ec;
    const std::filesystem::path db = folder / ReportDatabase::kFileName;
    const std::filesystem::path bad = folder / ReportDatabase::kSetAsideName;
    std::filesystem::rename(db, bad, ec);
    if (ec) {
        return false;
    }
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::filesystem::path leftover = db;
        leftover += suffix;
        std::filesystem::path kept = bad;
        kept += suffix;
        std::error_code ignored;
        if (std::filesystem::exists(leftover, ignored)) {
            std::filesystem::rename(leftover, kept, ignored);
        }
    }
    return true;
}

/// Opens the database ready for use (rebuilding a damaged one) and runs `work` in one
/// transaction. Damage found during the work sets the file aside and runs it once more.
DbResult withDatabase(const std::filesystem::path& folder, const std::function<int(sqlite3*)>& work,
                      bool transaction)
{
    const std::filesystem::path path = folder / ReportDatabase::kFileName;
    bool rebuilt = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Connection c;
        int rc = c.open(path);
        if (rc != SQLITE_OK) {
            DbResult r = failure(c.get(), rc);
            r.rebuilt = rebuilt;
            return r;
        }
        const Check check = prepareSchema(c.get(), rc);
        if (check == Check::Damaged) {
            c.close();
            if (!setAside(folder)) {
                DbResult r = failure(nullptr, SQLITE_CANTOPEN);
                r.status = DbStatus::PermissionDenied;
                return r;
            }
            rebuilt = true;
            continue;
        }
        if (check == Check::Error) {
            DbResult r = failure(c.get(), rc);
            r.rebuilt = rebuilt;
            return r;
        }
        rc = transaction ? run(c.get(), "BEGIN IMMEDIATE") : SQLITE_OK;
        if (rc == SQLITE_OK) {
            rc = work(c.get());
        }
        if (rc == SQLITE_OK && transaction) {
            rc = run(c.get(), "COMMIT");
        }
        if (rc != SQLITE_OK) {
            DbResult r = failure(c.get(), rc);
            if (transaction) {
                (void)run(c.get(), "ROLLBACK");
            }
            if (isDamage(rc)) {
                c.close();
                if (setAside(folder)) {
                    rebuilt = true;
                    continue;
                }
            }
            r.rebuilt = rebuilt;
            return r;
        }
        DbResult ok;
        ok.rebuilt = rebuilt;
        return ok;
    }
    DbResult r = failure(nullptr, SQLITE_CORRUPT);
    r.rebuilt = rebuilt;
    return r;
}

int done(int rc)
{
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Overwrites the first row of a single-row table (rowid of its lowest row).
constexpr const char* kFirstRow = " WHERE rowid = (SELECT min(rowid) FROM ";

/// `head` (an UPDATE or a SELECT of `table`) narrowed to the table's first row.
std::string onFirstRow(const char* head, const char* table)
{
    return std::string(head) + kFirstRow + "\"" + table + "\")";
}

/// Overwrites the first row of `table` with the values `bind` gives the statement `set`.
int updateFirstRow(sqlite3* db, const char* table, const char* set,
                   const std::function<int(Statement&)>& bind)
{
    Statement s(db, onFirstRow(set, table).c_str());
    int rc = s.prepared();
    if (rc == SQLITE_OK) {
        rc = bind(s);
    }
    return rc == SQLITE_OK ? done(s.step()) : rc;
}

/// Hands the first row of `table` that `select` reads to `fill`; a table without rows is no
/// error and leaves the values as they were.
int readFirstRow(sqlite3* db, const char* table, const char* select,
                 const std::function<void(const Statement&)>& fill)
{
    Statement s(db, onFirstRow(select, table).c_str());
    int rc = s.prepared();
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = s.step();
    if (rc == SQLITE_ROW) {
        fill(s);
        return SQLITE_OK;
    }
    return done(rc);
}

/// Hands every row that `sql` reads to `fill`, in order.
int readRows(sqlite3* db, const char* sql, const std::function<void(const Statement&)>& fill)
{
    Statement s(db, sql);
    int rc = s.prepared();
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = s.step()) == SQLITE_ROW) {
        fill(s);
    }
    return done(rc);
}

/// A table of many rows: every row deleted, then one inserted per item with the values `bind`
/// gives. Runs inside the caller's transaction.
template <typename Item>
int replaceRows(sqlite3* db, const char* deleteSql, const char* insertSql,
                std::span<const Item> items,
                const std::function<int(Statement&, const Item&)>& bind)
{
    int rc = run(db, deleteSql);
    Statement insert(db, insertSql);
    if (rc == SQLITE_OK) {
        rc = insert.prepared();
    }
    for (const Item& item : items) {
        if (rc != SQLITE_OK) {
            break;
        }
        rc = bind(insert, item);
        if (rc == SQLITE_OK) {
            rc = done(insert.step());
        }
        insert.reset();
    }
    return rc;
}

/// "Peñanums": every row deleted, then one row per line. Runs inside the caller's transaction.
int putPenanums(sqlite3* db, std::span<const std::string> lines)
{
    return replaceRows<std::string>(
        db, "DELETE FROM \"Peñanums\"", "INSERT INTO \"Peñanums\" (\"Numeros\") VALUES (?1)", lines,
        [](Statement& s, const std::string& line) { return s.bind(1, line); });
}

/// "Peña": its first row overwritten. Runs inside the caller's transaction.
int putPena(sqlite3* db, const PenaRow& row)
{
    return updateFirstRow(db, "Peña",
                          "UPDATE \"Peña\" SET \"Diasajugar\" = ?1, \"Dinero\" = ?2, "
                          "\"Nombre\" = ?3, \"Dia1\" = ?4, \"Dia2\" = ?5, \"Aciertos\" = ?6, "
                          "\"Sorteos\" = ?7, \"3\" = ?8, \"4\" = ?9, \"5\" = ?10, \"5C\" = ?11, "
                          "\"6\" = ?12",
                          [&row](Statement& s) {
                              int b = s.bind(1, row.Diasajugar);
                              b = b != SQLITE_OK ? b
                                                 : s.bindReal(2, static_cast<double>(row.Dinero));
                              b = b != SQLITE_OK ? b : s.bind(3, row.Nombre);
                              b = b != SQLITE_OK ? b : s.bindDate(4, row.Dia1);
                              b = b != SQLITE_OK ? b : s.bindDate(5, row.Dia2);
                              b = b != SQLITE_OK ? b : s.bind(6, row.Aciertos);
                              b = b != SQLITE_OK ? b : s.bind(7, row.Sorteos);
                              b = b != SQLITE_OK ? b : s.bind(8, row.Premio3);
                              b = b != SQLITE_OK ? b : s.bind(9, row.Premio4);
                              b = b != SQLITE_OK ? b : s.bind(10, row.Premio5);
                              b = b != SQLITE_OK ? b : s.bind(11, row.Premio5C);
                              b = b != SQLITE_OK ? b : s.bind(12, row.Premio6);
                              return b;
                          });
}

} // namespace

ReportDatabase::ReportDatabase(std::filesystem::path folder)
    : m_folder(std::move(folder))
{}

DbResult ReportDatabase::ensure() const
{
    return withDatabase(
        m_folder, [](sqlite3*) { return SQLITE_OK; }, false);
}

DbResult ReportDatabase::writePenanums(std::span<const std::string> lines) const
{
    return withDatabase(
        m_folder, [lines](sqlite3* db) { return putPenanums(db, lines); }, true);
}

DbResult ReportDatabase::writePena(const PenaRow& row) const
{
    return withDatabase(
        m_folder, [&row](sqlite3* db) { return putPena(db, row); }, true);
}

DbResult ReportDatabase::writePenaReport(std::span<const std::string> lines,
                                         const PenaRow& row) const
{
    return withDatabase(
        m_folder,
        [lines, &row](sqlite3* db) {
            const int rc = putPenanums(db, lines);
            return rc == SQLITE_OK ? putPena(db, row) : rc;
        },
        true);
}

namespace {

int putDinero(sqlite3* db, const DineroRow& row)
{
    return updateFirstRow(db, "Dinero",
                          "UPDATE \"Dinero\" SET \"Nombre\" = ?1, \"Dia1\" = ?2, "
                          "\"Ganado\" = ?3, \"Gastado\" = ?4, \"Balance\" = ?5, "
                          "\"SinImporte\" = ?6",
                          [&row](Statement& s) {
                              int rc = s.bind(1, row.Nombre);
                              rc = rc != SQLITE_OK ? rc : s.bindDate(2, row.Dia1);
                              rc = rc != SQLITE_OK ? rc : s.bind(3, row.Ganado);
                              rc = rc != SQLITE_OK ? rc : s.bind(4, row.Gastado);
                              rc = rc != SQLITE_OK ? rc : s.bind(5, row.Balance);
                              rc = rc != SQLITE_OK ? rc : s.bind(6, row.SinImporte);
                              return rc;
                          });
}

int putDineroMas(sqlite3* db, const DineroMasRow& row)
{
    return updateFirstRow(
        db, "DineroMas",
        "UPDATE \"DineroMas\" SET \"Nombre\" = ?1, \"Dia1\" = ?2, \"Netos\" = ?3, "
        "\"Pendientes\" = ?4, \"Nota\" = ?5",
        [&row](Statement& s) {
            int rc = s.bind(1, row.Nombre);
            rc = rc != SQLITE_OK ? rc : s.bindDate(2, row.Dia1);
            rc = rc != SQLITE_OK ? rc : s.bind(3, row.Netos);
            rc = rc != SQLITE_OK ? rc : s.bind(4, row.Pendientes);
            rc = rc != SQLITE_OK ? rc : s.bind(5, row.Nota);
            return rc;
        });
}

} // namespace

DbResult ReportDatabase::writeDinero(const DineroRow& row) const
{
    return withDatabase(
        m_folder, [&row](sqlite3* db) { return putDinero(db, row); }, true);
}

DbResult ReportDatabase::writeDinero(const DineroRow& row, const DineroMasRow& more) const
{
    return withDatabase(
        m_folder,
        [&row, &more](sqlite3* db) {
            const int rc = putDinero(db, row);
            return rc != SQLITE_OK ? rc : putDineroMas(db, more);
        },
        true);
}

DbResult ReportDatabase::writeInforme(std::string_view frase) const
{
    return withDatabase(
        m_folder,
        [frase](sqlite3* db) {
            return updateFirstRow(db, "Informe", "UPDATE \"Informe\" SET \"Frase\" = ?1",
                                  [frase](Statement& s) { return s.bind(1, frase); });
        },
        true);
}

DbResult ReportDatabase::writeSorteos(const SorteosRow& row) const
{
    return withDatabase(
        m_folder,
        [&row](sqlite3* db) {
            // Without a weekday text the stored one stays.
            return updateFirstRow(
                db, "Sorteos",
                "UPDATE \"Sorteos\" SET \"Dia1\" = ?1, \"Dia2\" = ?2, \"Total\" = ?3, "
                "\"Diasajugar\" = coalesce(?4, \"Diasajugar\")",
                [&row](Statement& s) {
                    int rc = s.bindDate(1, row.Dia1);
                    if (rc == SQLITE_OK) {
                        rc = s.bindDate(2, row.Dia2);
                    }
                    if (rc == SQLITE_OK) {
                        rc = s.bind(3, row.Total);
                    }
                    if (rc == SQLITE_OK && row.Diasajugar) {
                        rc = s.bind(4, *row.Diasajugar);
                    }
                    return rc;
                });
        },
        true);
}

DbResult ReportDatabase::writeNumeros(std::span<const NumerosRow> rows) const
{
    return withDatabase(
        m_folder,
        [rows](sqlite3* db) {
            return replaceRows<NumerosRow>(
                db, "DELETE FROM \"Numeros\"",
                "INSERT INTO \"Numeros\" (\"Numero\", \"Veces\") VALUES (?1, ?2)", rows,
                [](Statement& s, const NumerosRow& row) {
                    const int rc = s.bind(1, row.Numero);
                    return rc == SQLITE_OK ? s.bind(2, row.Veces) : rc;
                });
        },
        true);
}

DbResult ReportDatabase::readStatistics(StatisticsData& out) const
{
    out = {};
    return withDatabase(
        m_folder,
        [&out](sqlite3* db) {
            int rc = readFirstRow(db, "Sorteos",
                                  "SELECT \"Dia1\", \"Dia2\", \"Total\", \"Diasajugar\" FROM "
                                  "\"Sorteos\"",
                                  [&out](const Statement& s) {
                                      out.sorteos.Dia1 = dayCountFromIso(s.text(0));
                                      out.sorteos.Dia2 = dayCountFromIso(s.text(1));
                                      out.sorteos.Total = static_cast<int>(s.integer(2));
                                      out.sorteos.Diasajugar = s.text(3);
                                  });
            if (rc == SQLITE_OK) {
                rc = readFirstRow(db, "Informe", "SELECT \"Frase\" FROM \"Informe\"",
                                  [&out](const Statement& s) { out.frase = s.text(0); });
            }
            if (rc == SQLITE_OK) {
                rc = readRows(db, "SELECT \"Numero\", \"Veces\" FROM \"Numeros\" ORDER BY rowid",
                              [&out](const Statement& s) {
                                  out.numeros.push_back({static_cast<int>(s.integer(0)),
                                                         static_cast<int>(s.integer(1))});
                              });
            }
            return rc;
        },
        false);
}

DbResult ReportDatabase::readPena(PenaData& out) const
{
    out = {};
    return withDatabase(
        m_folder,
        [&out](sqlite3* db) {
            int rc = readFirstRow(db, "Peña",
                                  "SELECT \"Diasajugar\", \"Dinero\", \"Nombre\", \"Dia1\", "
                                  "\"Dia2\", \"Aciertos\", \"Sorteos\", \"3\", \"4\", \"5\", "
                                  "\"5C\", \"6\" FROM \"Peña\"",
                                  [&out](const Statement& s) {
                                      PenaRow& p = out.pena;
                                      p.Diasajugar = s.text(0);
                                      p.Dinero = static_cast<float>(s.real(1));
                                      p.Nombre = s.text(2);
                                      p.Dia1 = dayCountFromIso(s.text(3));
                                      p.Dia2 = dayCountFromIso(s.text(4));
                                      p.Aciertos = s.text(5);
                                      p.Sorteos = static_cast<int>(s.integer(6));
                                      p.Premio3 = static_cast<int>(s.integer(7));
                                      p.Premio4 = static_cast<int>(s.integer(8));
                                      p.Premio5 = static_cast<int>(s.integer(9));
                                      p.Premio5C = static_cast<int>(s.integer(10));
                                      p.Premio6 = static_cast<int>(s.integer(11));
                                  });
            if (rc == SQLITE_OK) {
                rc = readFirstRow(db, "Dinero",
                                  "SELECT \"Nombre\", \"Dia1\", \"Ganado\", \"Gastado\", "
                                  "\"Balance\", \"SinImporte\" FROM \"Dinero\"",
                                  [&out](const Statement& s) {
                                      DineroRow& d = out.dinero;
                                      d.Nombre = s.text(0);
                                      d.Dia1 = dayCountFromIso(s.text(1));
                                      d.Ganado = s.text(2);
                                      d.Gastado = s.text(3);
                                      d.Balance = s.text(4);
                                      d.SinImporte = static_cast<int>(s.integer(5));
                                  });
            }
            if (rc == SQLITE_OK) {
                rc = readFirstRow(db, "DineroMas",
                                  "SELECT \"Nombre\", \"Dia1\", \"Netos\", "
                                  "\"Pendientes\", \"Nota\" FROM \"DineroMas\"",
                                  [&out](const Statement& s) {
                                      DineroMasRow& d = out.dineroMas;
                                      d.Nombre = s.text(0);
                                      d.Dia1 = dayCountFromIso(s.text(1));
                                      d.Netos = s.text(2);
                                      d.Pendientes = s.text(3);
                                      d.Nota = s.text(4);
                                  });
            }
            if (rc == SQLITE_OK) {
                rc = readRows(db, "SELECT \"Numeros\" FROM \"Peñanums\" ORDER BY rowid",
                              [&out](const Statement& s) { out.numeros.push_back(s.text(0)); });
            }
            return rc;
        },
        false);
}

session::Message rebuiltMessage()
{
    return {"El archivo de informes Kalibet.db estaba dañado y se ha creado uno nuevo. El archivo "
            "anterior se ha guardado como Kalibet.db.bad.",
            "Informes", session::Icon::Information};
}

session::Message writeFailureMessage(const DbResult& result)
{
    if (result.status == DbStatus::PermissionDenied) {
        return session::permissionMessage();
    }
    return session::writeFailedMessage("guardar los datos del informe en Kalibet.db",
                                       result.detail + " (" + std::to_string(result.code) + ").");
}

session::Message reportRefusedMessage(std::string_view nombre, const DbResult& result)
{
    const std::string_view name = domain::trimSpaces(nombre);
    const std::string reason = result.status == DbStatus::PermissionDenied
                                   ? std::string("No hay permiso para escribir en Kalibet.db.")
                                   : result.detail + " (" + std::to_string(result.code) + ").";
    return {"No es posible mostrar el informe de la Peña " + std::string(name) +
                ": no se han podido guardar sus datos en Kalibet.db. " + reason,
            "Error", session::Icon::Warning};
}

std::string isoDate(domain::DayCount day)
{
    const domain::CivilDate c = domain::civilFromDayCount(day);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", c.year, c.month, c.day);
    return buf;
}

domain::DayCount dayCountFromIso(std::string_view text)
{
    int y = 0;
    int m = 0;
    int d = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return 0;
    }
    const auto digits = [&](std::size_t from, std::size_t count, int& out) {
        out = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return false;
            }
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    if (!digits(0, 4, y) || !digits(5, 2, m) || !digits(8, 2, d) || m < 1 || m > 12 || d < 1 ||
        d > 31) {
        return 0;
    }
    return domain::dayCountFromCivil(y, m, d);
}

} // namespace kalibet::reports
