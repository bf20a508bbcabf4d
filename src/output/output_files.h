#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Local time as "yyyyMMdd_HHmmss", one-second resolution.
QString time_stamp(const QDateTime& when);

// "Velquin_<stamp>.png", the save dialog's suggestion.
QString default_save_name(const QDateTime& when);

// "<prefix><stamp>.png" for the temporary files of mail and print.
QString temporary_name(const QString& prefix, const QDateTime& when);

extern const char* const SAVE_FILTER;

// The image format to write: the path's suffix when it names a format we can write,
// otherwise the format of the filter the user chose (PNG for "all files").
QByteArray save_format(const QString& path, const QString& selected_filter);

// Removes every entry of dir whose name starts with "temp_snip_" or "temp_print_";
// failed removals are skipped one by one.
void sweep_temporary_files(const QString& dir);
