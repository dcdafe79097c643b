#pragma once

#include "domain/calendar.h"
#include "session/messages.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalibet::reports {

/// How an operation on the report database ended.
enum class DbStatus : std::uint8_t
{
    Ok,
    PermissionDenied, ///< the folder or the file refuses writing
    Failed,           ///< any other failure (full disk, locked file, ...)
};

struct DbResult
{
    DbStatus status = DbStatus::Ok;
    /// SQLite's extended result code of the failing call; 0 when none.
    int code = 0;
    /// SQLite's description of the failure.
    std::string detail;
    /// The file found was not a usable database: it was kept as Kalibet.db.bad and a fresh
    /// one was built. The caller tells the user (rebuiltMessage()).
    bool rebuilt = false;

    bool ok() const { return status == DbStatus::Ok; }
};

/// The single row of table "Peña": the summary of the peña shown in the manager.
struct PenaRow
{
    std::string Diasajugar; ///< trimmed
    float Dinero = 0;       ///< weekly cost in euros, single precision
    std::string Nombre;     ///< the whole 20-character field
    domain::DayCount Dia1 = 0;
    domain::DayCount Dia2 = 0;
    std::string Aciertos; ///< the effectiveness as shown, "12,5 %"
    int Sorteos = 0;      ///< draws the peña played
    int Premio3 = 0;      ///< column "3"
    int Premio4 = 0;      ///< column "4"
    int Premio5 = 0;      ///< column "5"
    int Premio5C = 0;     ///< column "5C"
    int Premio6 = 0;      ///< column "6"

    friend bool operator==(const PenaRow&, const PenaRow&) = default;
};

/// The single row of table "Sorteos": the draws of the statistics selection.
struct SorteosRow
{
    domain::DayCount Dia1 = 0; ///< oldest selected draw
    domain::DayCount Dia2 = 0; ///< newest selected draw
    int Total = 0;             ///< selected draws
    /// The short weekday text ("Lunes y Jueves."); nothing keeps the stored value (no weekday
    /// ticked).
    std::optional<std::string> Diasajugar;

    friend bool operator==(const SorteosRow&, const SorteosRow&) = default;
};

/// One row of table "Numeros": a number of the ranking and how often it came out.
struct NumerosRow
{
    int Numero = 0;
    int Veces = 0;

    friend bool operator==(const NumerosRow&, const NumerosRow&) = default;
};

/// What the statistics report reads.
struct StatisticsData
{
    SorteosRow sorteos; ///< Diasajugar empty when never written
    std::vector<NumerosRow> numeros;
    std::string frase; ///< "Informe"."Frase": the numbers line of the newest draw
};

/// The single row of table "Dinero": the money of the peña shown, as the manager shows it. Its
/// name and creation date tell which peña it belongs to.
struct DineroRow
{
    std::string Nombre;        ///< the whole 20-character field
    domain::DayCount Dia1 = 0; ///< creation date
    std::string Ganado;        ///< "12,50 €"
    std::string Gastado;       ///< "3,00 €"
    std::string Balance;       ///< "9,50 €"
    int SinImporte = 0;        ///< draws played without prize amounts

    friend bool operator==(const DineroRow&, const DineroRow&) = default;
};

/// The single row of table "DineroMas": the further money figures of the peña shown, under its
/// name and creation date like "Dinero".
struct DineroMasRow
{
    std::string Nombre;        ///< the whole 20-character field
    domain::DayCount Dia1 = 0; ///< creation date
    std::string Netos;         ///< prizes net of the state's tax, "56.000,00 €"
    /// The prizes waiting for their amounts, "sin contar 2 premios pendientes de importe: ...";
    /// empty when none.
    std::string Pendientes;
    /// The peña's history started after its creation: "importes calculados con las apuestas
    /// actuales hasta el 20/01/2025"; empty otherwise.
    std::string Nota;

    friend bool operator==(const DineroMasRow&, const DineroMasRow&) = default;
};

/// What the peña report reads.
struct PenaData
{
    PenaRow pena;
    std::vector<std::string> numeros; ///< "Peñanums", in the order written
    DineroRow dinero;                 ///< "Dinero" (empty texts when never written)
    DineroMasRow dineroMas;           ///< "DineroMas" (empty texts when never written)
};

/// The report database Kalibet.db in the program folder: copies of what the views show, for
/// the printable reports. Every call opens its own connection and closes it before returning;
/// every writer runs in one transaction, so a failing write leaves the database as it was. The
/// tables and their single rows are created when missing; a file that is not a database, or
/// whose tables are damaged, is kept as Kalibet.db.bad and replaced by a fresh database
/// (DbResult::rebuilt). Values go in through bound parameters only.
class ReportDatabase
{
public:
    static constexpr const char* kFileName = "Kalibet.db";
    static constexpr const char* kSetAsideName = "Kalibet.db.bad";

    explicit ReportDatabase(std::filesystem::path folder);

    std::filesystem::path filePath() const { return m_folder / kFileName; }

    /// Creates the database, its tables and single rows when missing (and rebuilds a damaged
    /// one). The writers and readers do this themselves; start-up may call it to tell early.
    DbResult ensure() const;

    /// "Peñanums": every row deleted, then one row per bet line, in order.
    DbResult writePenanums(std::span<const std::string> lines) const;
    /// "Peña": its first row overwritten.
    DbResult writePena(const PenaRow& row) const;
    /// The copy of the peña shown, both tables in one transaction: "Peñanums" as
    /// writePenanums and "Peña" as writePena, or neither, so the report never shows one peña's
    /// bets under another's header.
    DbResult writePenaReport(std::span<const std::string> lines, const PenaRow& row) const;
    /// "Dinero": its first row overwritten.
    DbResult writeDinero(const DineroRow& row) const;
    /// "Dinero" and "DineroMas" (net prizes, pending prizes, the note): their first rows
    /// overwritten in one transaction.
    DbResult writeDinero(const DineroRow& row, const DineroMasRow& more) const;
    /// "Informe": "Frase" of its first row overwritten.
    DbResult writeInforme(std::string_view frase) const;
    /// "Sorteos": its first row overwritten ("Diasajugar" only when given).
    DbResult writeSorteos(const SorteosRow& row) const;
    /// "Numeros": every row deleted, then these rows in order (the ranking, most frequent
    /// first).
    DbResult writeNumeros(std::span<const NumerosRow> rows) const;

    /// Reads what the statistics report shows.
    DbResult readStatistics(StatisticsData& out) const;
    /// Reads what the peña report shows.
    DbResult readPena(PenaData& out) const;

private:
    std::filesystem::path m_folder;
};

/// Told once when a damaged Kalibet.db was set aside and rebuilt.
session::Message rebuiltMessage();

/// The message for a failed write of the report database: "Error de permiso" when the folder
/// refuses writing, otherwise a message naming the failure. Only for a result that is not ok().
session::Message writeFailureMessage(const DbResult& result);

/// The peña report refused: the copy of the peña `nombre` could not be written to Kalibet.db, so
/// the report would show another peña. Only for a result that is not ok().
session::Message reportRefusedMessage(std::string_view nombre, const DbResult& result);

/// Dates as the database holds them: "2026-12-13" (ISO 8601); a day count of 0 (no date) is
/// held as NULL.
std::string isoDate(domain::DayCount day);
/// The day count of an ISO date; 0 when the text is not one.
domain::DayCount dayCountFromIso(std::string_view text);

} // namespace kalibet::reports
