#pragma once
// The programs' windows on the desktop, as the desktop tells a client: on X11 from
// the window manager's stacking list and frame extents, on sway from its window tree.
// Each one's frame in Qt's global (logical) coordinates, from the bottom up.
#include <QByteArray>
#include <QRect>
#include <QVector>
#include <optional>

// Said where the desktop tells a program nothing of the other windows.
constexpr const char NO_PROGRAM_WINDOWS_TEXT[] =
    "Este escritorio no dice a los programas dónde están las ventanas: elija la ventana con el modo "
    "«Rectangular» o «Ventana».";

// Whether this desktop tells a client where the programs' windows are (X11 and
// sway do; GNOME and KDE Plasma on Wayland do not).
bool program_windows_offered();
// The windows of programs other than this one, bottom first; none where the desktop
// does not tell (or the question failed).
std::optional<QVector<QRect>> program_windows();

// The windows in a sway window tree (GET_TREE's JSON): every visible view but those
// of process own_pid, tiled ones first, floating ones over them (logical pixels).
QVector<QRect> sway_tree_windows(const QByteArray& tree, qint64 own_pid);
// The topmost of windows (bottom first) that holds p; none where none does.
std::optional<int> topmost_window_at(const QVector<QRect>& windows, const QPoint& p);
