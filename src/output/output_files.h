#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

// Local time as "yyyyMMdd_HHmmss", one-second resolution.
QString time_stamp(const QDateTime& when);

// "Velquin_<stamp>.png", the save dialog's suggestion.
QString default_save_name(const QDateTime& when);

// "<prefix><stamp>_<pid>.png" for the temporary files of mail and print. The
// process id keeps two copies of the program from writing or sweeping each other's
// files, even within the same second.
QString temporary_name(const QString& prefix, const QDateTime& when, qint64 pid);

// The process id a temporary file's name carries; nothing for a name without one
// (files of older versions, or anything else under the prefixes).
std::optional<qint64> temporary_file_owner(const QString& name);

extern const char* const SAVE_FILTER;

// The image format to write: the path's suffix when it names a format we can write,
// otherwise the format of the filter the user chose (PNG for "all files").
QByteArray save_format(const QString& path, const QString& selected_filter);

// The image as it goes into a file of format: formats that cannot hold transparency
// get it laid on white, where writing it as it is would turn it black.
QImage image_for_format(const QImage& image, const QByteArray& format);

// Writes image to path in format through a temporary file in the same directory
// that replaces path only once it is complete: a failure (a full disk, say) leaves
// an existing file as it was and no partial file behind.
bool write_image_file(const QImage& image, const QString& path, const QByteArray& format);

// The user's own place for the files of mail and print where the program's folder
// cannot take them (a system-wide install): $XDG_RUNTIME_DIR/velquin, else
// velquin-<uid> in the temporary directory. With create, made private (0700) when
// missing; empty when it cannot be had, or is not a private folder of ours.
QString private_temporary_dir(bool create);

// Whether a process of this id is running (or exists and is not ours to signal).
bool process_running(qint64 pid);

// Removes the entries of dir whose names start with "temp_snip_" or "temp_print_",
// except those of another copy of the program that is still running; files of our
// own process and of processes that are gone are removed. Failed removals are
// skipped one by one.
void sweep_temporary_files(const QString& dir, qint64 own_pid,
                           const std::function<bool(qint64)>& is_running = process_running);
