#pragma once
// The outputs of the Wayland desktop, as the desktop itself describes them. Qt 5
// knows only a whole scale for each output (2 for one at 1.5), so the pixels an
// output really shows come from here.
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVector>

class QScreen;

struct WaylandOutput {
    QString name;    // empty from a desktop older than wl_output version 4
    QPoint position; // top-left corner in the desktop's layout (logical pixels)
    QSize pixels;    // its current mode, turned the way the output is turned
};

// Every output of the Wayland desktop this program is a native client of; none
// for an X11 client or when the desktop cannot be asked.
QVector<WaylandOutput> wayland_outputs();

// The ratio of device to logical pixels on a screen (logical geometry's size at
// position, name as Qt knows it): its output's pixels over its logical width, when
// an output is found by name, or else the only one at that position, and its
// pixels give one scale for both sides; fallback otherwise.
qreal output_pixel_ratio(const QVector<WaylandOutput>& outputs, const QString& name,
                         const QPoint& position, const QSize& logical, qreal fallback);

// The ratio for screen on this desktop, from wayland_outputs; Qt's own ratio when
// the desktop does not tell (X11, a single whole scale).
qreal screen_pixel_ratio(const QVector<WaylandOutput>& outputs, const QScreen* screen);
