#pragma once
// The screen copy of wlroots desktops (sway, Hyprland, river, labwc, Wayfire...):
// each output copied at its own pixels into shared memory of ours, the pointer left
// out. A connection of our own, kept for the run, and one buffer kept an output, as
// the X11 grab keeps its segments.
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>
#include <QVector>

class QScreen;

// Whether the desktop offers the screen copy to this program (a native Wayland
// client of a desktop that has it). Asked of the desktop once.
bool screencopy_offered();

// Which of outputs (names and positions in the layout) is the screen of this name
// at this position: by name, or else the only one at that position; -1 for none.
int output_of_screen(const QVector<QString>& names, const QVector<QPoint>& positions,
                     const QString& name, const QPoint& position);

// Every screen's output copied, all asked for at once: device pixels turned as the
// output shows them, the device pixel ratio their width over the screen's logical
// width. Empty, with why in failure, when any could not be copied (a compositor
// that answered "failed", a buffer format this program does not read, an output
// not found, no answer within timeout_ms).
QHash<const QScreen*, QImage> copy_screens(const QList<QScreen*>& screens, int timeout_ms,
                                           QString* failure);

// Makes a buffer ready for each screen's next copy, in the form its output's mode
// asks for, with its memory mapped in.
void prepare_screencopy_buffers(const QList<QScreen*>& screens);

// Lets go of the buffers kept for the next copies (pictures in use keep theirs).
void release_screencopy_buffers();
