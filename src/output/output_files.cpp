#include "output/output_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

const char* const SAVE_FILTER =
    "Imágenes PNG (*.png);;Imágenes JPEG (*.jpg);;Imágenes BMP (*.bmp);;Todos los archivos (*)";

QString time_stamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString default_save_name(const QDateTime& when)
{
    return QStringLiteral("Velquin_") + time_stamp(when) + QStringLiteral(".png");
}

QString temporary_name(const QString& prefix, const QDateTime& when)
{
    return prefix + time_stamp(when) + QStringLiteral(".png");
}

QByteArray save_format(const QString& path, const QString& selected_filter)
{
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (!suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix))
        return suffix;
    if (selected_filter.contains(QLatin1String("*.jpg")))
        return "jpg";
    if (selected_filter.contains(QLatin1String("*.bmp")))
        return "bmp";
    return "png";
}

void sweep_temporary_files(const QString& dir)
{
    const QDir base(dir);
    const QStringList names =
        base.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.startsWith(QLatin1String("temp_snip_")) ||
            name.startsWith(QLatin1String("temp_print_")))
            QFile::remove(base.filePath(name));  // a failure is not ours to report here
    }
}
