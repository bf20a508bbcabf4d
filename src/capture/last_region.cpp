#include "capture/last_region.h"

#include "common/settings_file.h"
#include "common/trace.h"

#include <QSettings>

std::optional<int> screen_of_region(const ScreenRegion& region, const QVector<ScreenPlace>& screens)
{
    for (int i = 0; i < screens.size(); ++i)
        if (screens[i].name == region.screen && screens[i].geometry == region.screen_geometry)
            return i;
    return std::nullopt;
}

bool region_on_picture(const ScreenRegion& region, const QSize& picture_size)
{
    return !region.device.isEmpty() && QRect(QPoint(0, 0), picture_size).contains(region.device);
}

namespace {
const QString GROUP = QStringLiteral("last-region/");
}  // namespace

std::optional<ScreenRegion> load_last_region(const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        qCWarning(velquin_trace, "the settings in %s cannot be read: no last region", qPrintable(path));
        return std::nullopt;
    }
    ScreenRegion region{file.value(GROUP + "screen").toString(), file.value(GROUP + "screen-geometry").toRect(),
                        file.value(GROUP + "rectangle").toRect()};
    // A screen may have no name (a bare X server): its place tells it then.
    if (region.device.isEmpty() || !region.screen_geometry.isValid())
        return std::nullopt;
    return region;
}

bool save_last_region(const ScreenRegion& region, const QString& path)
{
    return write_settings(
        path,
        [&region](QSettings& file) {
            file.setValue(GROUP + "screen", region.screen);
            file.setValue(GROUP + "screen-geometry", region.screen_geometry);
            file.setValue(GROUP + "rectangle", region.device);
        },
        "the last region lasts this run only");
}
