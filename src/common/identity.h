#pragma once
// What the program calls itself. The version is the build's (project() in CMake).
#include <QString>

#ifndef VELQUIN_VERSION
#error "VELQUIN_VERSION comes from the build"
#endif

// "Velquin v 1.0": the title bar's text, the title a flash returns to, the tray's tip.
inline QString program_title()
{
    return QStringLiteral("Velquin v " VELQUIN_VERSION);
}
