#include "creation/editormessages.h"

namespace kalibet::creation {

namespace {

/// The rule of a multiple, told when one more combination is refused.
constexpr const char* kOneMultiplePerSlip =
    "¡¡ Oficialmente sólo se admite una combinación por boleto cuando juegas a múltiples !! ";

session::Message errorInfo(std::string text)
{
    return {std::move(text), "Error", session::Icon::Information};
}

session::Message errorWarning(std::string text)
{
    return {std::move(text), "Error", session::Icon::Warning};
}

} // namespace

session::Message nameOnlyMessage()
{
    return errorInfo("Sólo tienes que poner un nombre. No puedes añadir más números.");
}

session::Message reducedFullMessage(int numberCount)
{
    return errorInfo("¡¡ Sólo puedes poner " + std::to_string(numberCount) +
                     " números en este tipo de reducida !! ");
}

session::Message multipleFullMessage()
{
    return errorInfo(kOneMultiplePerSlip);
}

session::Message maxBetsMessage(int maxBets)
{
    return errorInfo("Máximo de apuestas sencillas por peña : " + std::to_string(maxBets) + ".");
}

session::Message olderThanFirstPenaMessage()
{
    return errorWarning("¡¡¡No puede crear una peña con fecha anterior a una ya existente!!!. "
                        "Borre dicha peña antes de crear ésta.");
}

session::Message drawAfterTodayMessage()
{
    return errorWarning("Hay sorteos con fecha posterior a la de la peña que intenta crear. "
                        "Revise la fecha de su ordenador. ¡No se puede crear una peña con fecha "
                        "anterior a la del último sorteo!");
}

session::Message emptyNameMessage()
{
    return errorWarning("¡¡¡No ha escrito el nombre de la peña!!!");
}

session::Message nameTooLongMessage()
{
    return errorWarning("¡¡¡El nombre no puede tener más de 20 letras!!!");
}

session::Message nameCharacterMessage(const std::string& character)
{
    return errorWarning("El nombre de la peña no puede llevar el carácter \"" + character +
                        "\". Use letras, números y signos corrientes.");
}

session::Message unusableTableMessage(const std::string& reason)
{
    return errorWarning(reason + " No se puede crear una peña con ella.");
}

session::Message incompleteBetMessage(int marked, int betSize)
{
    return errorInfo(std::string("¡¡ ") + (marked < betSize ? "Faltan " : "Sobran ") +
                     "números !!. Por favor, completa la apuesta.");
}

session::Message multipleAddMessage()
{
    return errorInfo(std::string("No puedes añadir más apuestas. ") + kOneMultiplePerSlip);
}

session::Message completeBetMessage(int marked)
{
    return errorInfo("¡¡ " + std::to_string(marked) +
                     " números !!. Por favor, completa la apuesta.");
}

session::Message lastBetMessage()
{
    return errorInfo("¡¡ No puedes borrar todas las apuestas !!. Si quieres borrar la Peña, "
                     "hazlo desde la pestaña GESTOR DE PEÑAS.");
}

session::Message rectifyBetMessage(int marked, int betSize)
{
    return errorInfo("¡¡ " + std::to_string(marked) +
                     " números !!. Por favor, rectifica la apuesta. Ha de ser de " +
                     std::to_string(betSize) + " números");
}

session::Message saveFailedMessage(const storage::IoResult& result)
{
    return session::storageFailureMessage(result, "grabar la peña");
}

} // namespace kalibet::creation
