// Every message box text the core builds, against the literal text the user must read. The other
// tests compare with the function that builds a text; this table catches a typo in the text itself.

#include "addresses.h"
#include "domain/calendar.h"
#include "reports/reportdatabase.h"
#include "results/drawcommands.h"
#include "results/onlineupdate.h"
#include "results/resultsparse.h"
#include "results/trae.h"
#include "scrutiny/escruta.h"
#include "session/messages.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using kalibet::session::Icon;
using kalibet::session::Message;

struct Literal
{
    const char* name;
    std::function<Message()> build;
    std::string text;
    std::string title;
    Icon icon;
};

const Literal kLiterals[] = {
    {"missing tablas.bin", [] { return kalibet::session::missingFileMessage(53); },
     "No se encuentra un archivo necesario para el funcionamiento del programa. Reinstale el "
     "programa. Error 53",
     "¡Vaya hombre!", Icon::Warning},
    {"legacy peña file", kalibet::session::legacyConversionMessage,
     "Se ha encontrado un archivo de apuestas perteneciente a una versión anterior del programa y "
     "se va a convertir el fichero a la versión actual.",
     "Actualización de datos", Icon::Information},
    {"welcome", kalibet::session::welcomeMessage,
     "Bienvenido a Kalibet. Vaya a la pestaña 'Crear Combinación' y cree una peña. Podrás "
     "comprobar tus resultados a partir de hoy. Instrucciones disponibles en nuestra web, en la "
     "sección 'Tutorial' o en el programa, en el menú 'Ayuda'.",
     "Fichero de peñas vacío", Icon::Information},
    {"permission", kalibet::session::permissionMessage,
     "Para modificar el archivo necesita permiso de Administrador.\r\nCierre el programa y "
     "ejecútelo en modo Administrador y repita la operación.\r\n(Encima del icono, botón derecho "
     "y elija \"Ejecutar como administrador\")",
     "Error de permiso", Icon::Warning},
    {"clock", kalibet::session::clockMessage,
     "La fecha de tu ordenador parece incorrecta. Existen sorteos en la base de datos con fechas "
     "porsteriores a la actual. Comprueba la fecha de tu ordenador.",
     "Error de fechas", Icon::Information},
    {"damaged archive", kalibet::session::invalidArchiveMessage,
     "Archivo de números ganadores no válido. ¡Se perderán los sorteos grabados!.",
     "Error de lectura", Icon::Warning},
    {"second copy", kalibet::session::alreadyRunningMessage,
     "Kalibet ya está abierto con esta carpeta de datos. Cierre la otra ventana de Kalibet antes "
     "de abrir el programa otra vez.",
     "Kalibet ya está abierto", Icon::Warning},
    {"write failed",
     [] { return kalibet::session::writeFailedMessage("borrar la peña", "El disco está lleno."); },
     "No se ha podido borrar la peña. El disco está lleno.", "Error de escritura", Icon::Warning},
    {"download error", [] { return kalibet::results::downloadErrorMessage(404, "Not Found"); },
     "Error al descargar la página: 404 - Not Found", "Error", Icon::Error},
    {"not connected", kalibet::results::notConnectedMessage,
     "No conectado: Compruebe la conexión a internet. Si es correcta, pruebe más tarde ya que no "
     "es posible conectar con el servidor de ONLAE.",
     "Error de conexión", Icon::Warning},
    {"refused by the service", kalibet::results::refusedMessage,
     "El servicio de resultados ha rechazado la conexión (403 - Forbidden): no atiende las "
     "peticiones de este programa en este momento. Pruebe más tarde, o cargue los sorteos de un "
     "archivo con \"Importar sorteos (CSV)...\" del menú General.",
     "Conexión rechazada", Icon::Warning},
    {"peña report refused, locked",
     [] {
         kalibet::reports::DbResult locked;
         locked.status = kalibet::reports::DbStatus::Failed;
         locked.code = 5;
         locked.detail = "database is locked";
         return kalibet::reports::reportRefusedMessage("Los del bar         ", locked);
     },
     "No es posible mostrar el informe de la Peña Los del bar: no se han podido guardar sus datos "
     "en Kalibet.db. database is locked (5).",
     "Error", Icon::Warning},
    {"peña report refused, read-only",
     [] {
         kalibet::reports::DbResult readOnly;
         readOnly.status = kalibet::reports::DbStatus::PermissionDenied;
         return kalibet::reports::reportRefusedMessage("Los del bar", readOnly);
     },
     "No es posible mostrar el informe de la Peña Los del bar: no se han podido guardar sus datos "
     "en Kalibet.db. No hay permiso para escribir en Kalibet.db.",
     "Error", Icon::Warning},
    {"missing draws",
     [] {
         return kalibet::results::missingDrawsMessage(
             kalibet::domain::dayCountFromCivil(2025, 6, 2));
     },
     "Faltan los sorteos desde el Lunes, 2 de junio del 2025. Vuelva a bajar los sorteos nuevos "
     "más tarde para completarlos, o cárguelos de un archivo con \"Importar sorteos (CSV)...\" "
     "del menú General.",
     "Sorteos incompletos", Icon::Warning},
    {"no new draws", kalibet::results::noNewDrawsMessage, "Todavía no hay sorteos nuevos.",
     "Pruebe más tarde", Icon::Information},
    {"corrupt answer", kalibet::results::corruptDataMessage,
     "¡¡Datos corruptos o inválidos!! Si se repite en otros momentos este mismo error, "
     "posiblemente se ha de actualizar el programa. Pruebe más tarde.",
     "Error crítico", Icon::Error},
    {"no data this year", [] { return kalibet::results::noDataYetMessage(2027); },
     "Aun no hay datos de sorteos del 2027.", "Pruebe mas tarde", Icon::Information},
    {"no file chosen", kalibet::results::noFileChosenQuestion,
     "No se ha seleccionado ningún archivo. Recuerde que puede disponer de TODOS LOS SORTEOS "
     "DESDE LA CREACIÓN DE LA BONOLOTO, obteniéndolo desde nuestra tienda virtual. ¿Quiere ir?",
     "Kalibet", Icon::Question},
    {"delete all draws", kalibet::results::deleteAllQuestion,
     "¿Seguro que quieres borrar todos los sorteos?", "Borrar...", Icon::Question},
    {"reset peñas", kalibet::results::resetPenasQuestion,
     "¿Quiere borrar también los aciertos de las peñas?. Si ha borrado los sorteos, se aconseja "
     "que se resetee también los resultados de las peñas y la fecha de creación pasará a ser la "
     "de hoy.",
     "Borrar...", Icon::Question},
    {"delete one draw", kalibet::results::deleteOneQuestion,
     "¿Seguro que quieres eliminar este sorteo?", "Borrar...", Icon::Question},
    {"empty listing", kalibet::scrutiny::emptyListingMessage,
     "Listado vacío. No hay datos para imprimir,", "No hay datos", Icon::Information},
    {"listing too long", kalibet::scrutiny::listingTooLongMessage,
     "El listado ocupa más de " + std::to_string(kalibet::scrutiny::kMaxPrintPages) +
         " páginas y no se va a imprimir. Reduzca el número de sorteos a ver o marque \"Ver sólo "
         "si hay premio\".",
     "Listado demasiado largo", Icon::Information},
};

class LiteralTexts : public ::testing::TestWithParam<Literal>
{};

TEST_P(LiteralTexts, MessageReadsAsWritten)
{
    const Literal& l = GetParam();
    const Message m = l.build();
    EXPECT_EQ(m.text, l.text);
    EXPECT_EQ(m.title, l.title);
    EXPECT_EQ(m.icon, l.icon);
}

INSTANTIATE_TEST_SUITE_P(Messages, LiteralTexts, ::testing::ValuesIn(kLiterals),
                         [](const ::testing::TestParamInfo<Literal>& param) {
                             std::string name = param.param.name;
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(LiteralTexts, InterpretationErrorText)
{
    EXPECT_EQ(kalibet::results::interpretationErrorText(),
              std::string("\nERROR DE INTERPRETACIÓN DE DATOS:\nSi más tarde se conecta y le "
                          "vuelve a suceder envie un email a: ") +
                  kalibet::addresses::kSupportEmail);
}

} // namespace
