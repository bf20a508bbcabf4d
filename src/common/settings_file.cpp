#include "common/settings_file.h"

#include "common/trace.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

bool write_settings(const QString& path, const std::function<void(QSettings&)>& fill, const char* lasting)
{
    if (path.isEmpty())
        return false;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        qCWarning(velquin_trace, "no folder for the settings in %s: %s", qPrintable(path), lasting);
        return false;
    }
    QSettings file(path, QSettings::IniFormat);
    fill(file);
    file.sync();
    if (file.status() != QSettings::NoError) {
        qCWarning(velquin_trace, "the settings in %s cannot be written: %s", qPrintable(path), lasting);
        return false;
    }
    return true;
}
