/*
 * Carries out the import, deletion and reset commands on the draw archive and the peña file, and
 * words the questions that go before them. Each command works on storage first and then returns a
 * CommandOutcome, which tells the window what to show and refresh; nothing here touches the window
 * itself. The only state kept between calls is the delete mode in DrawCommands.
 */
#include "results/drawcommands.h"

#include "addresses.h"
#include "domain/rules.h"

#include <cerrno>

namespace kalibet::results {

namespace {

constexpr const char* kDeleteTitle = "Borrar...";

session::Message invalidFileMessage()
{
    return {"Fichero de sorteos no válido. Compruebe que el archivo KALINUME.DAT sea para Kalibet.",
            "¡Vaya hombre!", session::Icon::Warning};
}

// Failures of the deletions: the permission message, or none for any other failure.
CommandOutcome failed(const storage::IoResult& r)
{
    CommandOutcome out;
    // The deletion and reset commands end this way on failure; importDrawFile leaves carryOn true
    // even when it reports an error.
    out.carryOn = false;
    if (r.error == storage::IoError::PermissionDenied) {
        out.messages.push_back(session::permissionMessage());
    }
    return out;
}

} // namespace

session::Message noFileChosenQuestion()
{
    return {"No se ha seleccionado ningún archivo. Recuerde que puede disponer de TODOS LOS "
            "SORTEOS DESDE LA CREACIÓN DE LA BONOLOTO, obteniéndolo desde nuestra tienda virtual. "
            "¿Quiere ir?",
            "Kalibet", session::Icon::Question};
}

std::string shopAddress(std::string_view webAddress)
{
    // The scheme is added here, so webAddress must come without one.
    return "http://" + std::string(domain::trimSpaces(webAddress)) + addresses::kShopPath;
}

int errorNumber(const storage::IoResult& result)
{
    switch (result.error) {
    case storage::IoError::NotFound:
        return session::kFileNotFoundError;
    case storage::IoError::PermissionDenied:
        return 70;
    default:
        return 75;
    }
}

CommandOutcome importDrawFile(storage::DrawArchive& archive, const std::filesystem::path& chosen)
{
    CommandOutcome out;
    if (!storage::DrawArchive::testArchiveFile(chosen)) {
        out.messages.push_back(invalidFileMessage());
        return out;
    }
    const storage::IoResult replaced = archive.replaceArchive(chosen);
    if (!replaced) {
        // Same text as for a rejected file, with the number added: a permission failure ends in
        // "Error 70".
        session::Message m = invalidFileMessage();
        m.text += " Error " + std::to_string(errorNumber(replaced));
        out.messages.push_back(std::move(m));
        // The archive may have been reopened or not: count again whatever happened.
        out.drawStatus = true;
        return out;
    }
    out.messages.push_back({"Archivo de sorteos importado con éxito", "Todos los sorteos",
                            session::Icon::Information});
    out.drawStatus = true;
    out.viewsRefresh = true;
    return out;
}

session::Message DrawCommands::startDeleteAll()
{
    // Nothing sets this back to false, so it holds for the life of the object.
    m_deleteDrawMode = true;
    return deleteAllQuestion();
}

std::optional<session::Message> DrawCommands::rowClicked() const
{
    if (!m_deleteDrawMode) {
        return std::nullopt;
    }
    return deleteOneQuestion();
}

session::Message deleteAllQuestion()
{
    return {"¿Seguro que quieres borrar todos los sorteos?", kDeleteTitle, session::Icon::Question};
}

session::Message resetPenasQuestion()
{
    return {"¿Quiere borrar también los aciertos de las peñas?. Si ha borrado los sorteos, se "
            "aconseja que se resetee también los resultados de las peñas y la fecha de creación "
            "pasará a ser la de hoy.",
            kDeleteTitle, session::Icon::Question};
}

session::Message deleteOneQuestion()
{
    return {"¿Seguro que quieres eliminar este sorteo?", kDeleteTitle, session::Icon::Question};
}

CommandOutcome deleteAllDraws(storage::DrawArchive& archive)
{
    if (const storage::IoResult r = archive.deleteAllDraws(); !r) {
        return failed(r);
    }
    CommandOutcome out;
    out.drawStatus = true;
    out.viewsRefresh = true;
    return out;
}

CommandOutcome resetPenas(storage::PenaFile& penas, domain::DayCount today)
{
    std::vector<storage::PenaRecord> all = penas.readAll();
    for (storage::PenaRecord& p : all) {
        // Slots 3 to 7 are the prize counters, slot 7 being the one the peña summary calls
        // Premio5C; the other slots keep their values.
        for (std::size_t i = 3; i <= 7; ++i) {
            p.Premios[i] = 0;
        }
        p.Dia2 = 0;
        p.Dia1 = today;
    }
    // Until this call the changes exist only in the local copy, so no record is written on its
    // own.
    if (const storage::IoResult r = penas.rewriteAll(all); !r) {
        return failed(r);
    }
    CommandOutcome out;
    out.slider = 1;
    out.clearMultipleList = true;
    out.drawStatus = true;
    return out;
}

CommandOutcome deleteOneDraw(storage::DrawArchive& archive, std::vector<stats::DrawListRow>& rows,
                             std::size_t rowIndex)
{
    // A row index past the end becomes a failure without a message, since failed() words only the
    // permission error.
    if (rowIndex >= rows.size()) {
        return failed({storage::IoError::Failed, EINVAL});
    }
    // The position is the draw's place in the archive, not the row's index in the list, so it is
    // read before the row is erased.
    const int k = rows[rowIndex].position;
    if (const storage::IoResult r = archive.deleteDraw(k); !r) {
        return failed(r);
    }
    // The rows change only after the archive has, so a failed deletion leaves the list as it was.
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(rowIndex));
    // The archive closes the gap, so later draws move down by one: with k = 5, positions 6 and 7
    // become 5 and 6, and 4 stays. Without this a later click would delete another draw than the
    // one shown.
    for (stats::DrawListRow& row : rows) {
        if (row.position > k) {
            --row.position;
        }
    }
    CommandOutcome out;
    out.drawStatus = true;
    return out;
}

} // namespace kalibet::results
