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

// Where the save dialog starts: the bare name, in the working folder, when that
// folder can be written (a start from a terminal); otherwise (a start by the
// desktop, in "/") the name in the Pictures folder, or where there is none, at home.
QString save_dialog_start(const QString& name, bool working_dir_writable, const QString& pictures,
                          const QString& home);

extern const char* const SAVE_FILTER;

// The image format to write: the path's suffix when it names a format we can write,
// otherwise the format of the filter the user chose (PNG for "all files").
QByteArray save_format(const QString& path, const QString& selected_filter);

// The image as it goes into a file of format: formats that cannot hold transparency
// get it laid on white, where writing it as it is would turn it black.
QImage image_for_format(const QImage& image, const QByteArray& format);

// How a write went: ok, whether the file was replaced in place, and otherwise why
// not, in words for the user.
struct WriteOutcome {
    bool ok = false;
    bool in_place = false;
    QString reason;
    explicit operator bool() const { return ok; }
};

// Why a write failed, for an errno value (0: the image could not be encoded).
QString write_failure_reason(int error);

// Writes image to path in format through a temporary file in the same directory
// that replaces path only once it is complete and on disk: a failure (a full disk,
// say) leaves an existing file as it was and no partial file behind. Where the
// folder cannot take a new file but the file itself may be written, it is written
// in place: encoded first, refused with the old file untouched when the disk has no
// room for it, and a failure once writing began said to have lost the old file.
// A link at path is refused when another user planted it in a shared folder
// (sticky and writable by all, as /tmp), the link the kernel itself will not follow
// there; the user's own links are followed, as editors do.
WriteOutcome write_image_file(const QImage& image, const QString& path, const QByteArray& format);

// Whether path is a symbolic link in a sticky, world-writable folder that neither
// the user nor the folder's owner owns.
bool is_planted_link(const QString& path);

// Whether dir lies in the system's own folders (/usr, /opt, ...), where a program
// installed system-wide lives: no place for a user's files, even root's.
bool is_system_location(const QString& dir);

// The user's own place for the files of mail and print where the program's folder
// cannot take them (a system-wide install).
struct PrivateDir {
    QString path;     // empty when it cannot be had
    QString refused;  // then which folder was refused, and why (in reason)
    QString reason;
};

// $XDG_RUNTIME_DIR/velquin, else velquin-<uid> in the temporary directory. With
// create, made private (0700) when missing; refused when it is not a private folder
// of ours (a link, another owner, open to others).
PrivateDir private_temporary_folder(bool create);
// Its path alone, empty when refused.
QString private_temporary_dir(bool create);

// Whether a process of this id is running (or exists and is not ours to signal).
bool process_running(qint64 pid);

// Removes the entries of dir whose names start with "temp_snip_" or "temp_print_",
// except those of another copy of the program that is still running; files of our
// own process and of processes that are gone are removed. Failed removals are
// skipped one by one.
void sweep_temporary_files(const QString& dir, qint64 own_pid,
                           const std::function<bool(qint64)>& is_running = process_running);
