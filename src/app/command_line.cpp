#include "app/command_line.h"

#include "common/identity.h"
#include "integration/application_service.h"

#include <algorithm>

std::optional<std::string> command_line_answer(const std::vector<std::string>& arguments)
{
    const auto asks = [&](std::initializer_list<const char*> names) {
        return std::any_of(arguments.begin(), arguments.end(), [&](const std::string& a) {
            return std::find_if(names.begin(), names.end(), [&](const char* n) { return a == n; }) != names.end();
        });
    };
    if (asks({"--help", "-h"}))
        return std::string("Uso: velquin [opciones de Qt]\n"
                           "Recortes de pantalla con anotaciones. Se inicia y espera en la bandeja del\n"
                           "sistema; si ya está en marcha, muestra su ventana. Para un atajo del escritorio:\n"
                           "  gapplication action ") +
               APPLICATION_ID + " new-capture\n"
               "\n"
               "  --help     muestra esta ayuda\n"
               "  --version  muestra la versión\n"
               "Las demás opciones son de Qt (por ejemplo -display, -platform). Véase velquin(1).\n";
    if (asks({"--version"}))
        return "Velquin " VELQUIN_VERSION "\n";
    return std::nullopt;
}
