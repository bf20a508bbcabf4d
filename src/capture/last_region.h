#pragma once
// The last rectangle the user chose on the overlay, kept between runs, so that the
// same part of the same screen can be snipped again without an overlay.
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <optional>

struct ScreenRegion {
    QString screen;         // the screen's name (QScreen::name)
    QRect screen_geometry;  // its place on the desktop then (logical pixels)
    QRect device;           // the rectangle in that screen's picture (device pixels)
    bool operator==(const ScreenRegion& o) const
    {
        return screen == o.screen && screen_geometry == o.screen_geometry && device == o.device;
    }
};

// A screen as it is now: its name and place on the desktop (logical pixels).
struct ScreenPlace {
    QString name;
    QRect geometry;
};

// Which of screens still shows region where it was: the one of its name, in its
// place; none when that screen is gone or has moved or changed size (another
// layout, another mode).
std::optional<int> screen_of_region(const ScreenRegion& region, const QVector<ScreenPlace>& screens);
// Whether region's rectangle lies whole on a picture of picture_size (device pixels).
bool region_on_picture(const ScreenRegion& region, const QSize& picture_size);

// Why the last region cannot be snipped again: the overlay opens instead, saying so.
constexpr const char NO_LAST_REGION_TEXT[] = "Aún no hay una región anterior: elija una.";
constexpr const char LAST_REGION_GONE_TEXT[] =
    "La última región ya no está en ninguna pantalla: elija otra.";

// The region kept in the file at path; none where there is none, or it cannot be read.
std::optional<ScreenRegion> load_last_region(const QString& path);
// Keeps region in the file at path; false (and a line in the trace) where it cannot.
bool save_last_region(const ScreenRegion& region, const QString& path);
