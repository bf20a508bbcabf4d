/*
 * Names, locks and sweeps the per-run settings folders. The name carries the process id and the
 * folder holds a lock file; the sweep reads the id back from the name, but consults it only where
 * no lock file exists. A folder that cannot be judged is kept.
 */
#include "session/settings_folder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char LOCK_NAME[] = ".velquin-run.lock";

QByteArray lock_path(const QString& dir)
{
    return QFile::encodeName(QDir(dir).filePath(QLatin1String(LOCK_NAME)));
}
}  // namespace

QString settings_dir_template(const QString& temp_dir, qint64 pid)
{
    return QDir(temp_dir).filePath(QStringLiteral("velquin-settings-%1-XXXXXX").arg(pid));
}

bool hold_settings_lock(const QString& dir)
{
    // Never closed: the descriptor, and with it the lock, lasts as long as the run.
    const int fd = ::open(lock_path(dir).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // O_EXCL makes this fail if the lock file already exists, so a folder is locked once.
    return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

bool settings_folder_in_use(const QString& dir, qint64 pid,
                            const std::function<bool(qint64)>& is_running)
{
    const int fd = ::open(lock_path(dir).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing lock file falls back to the process id; other errors, such as a link refused
    // by O_NOFOLLOW, count as in use.
    if (fd < 0)
        return errno != ENOENT || is_running(pid);  // anything odd: leave it alone
    // Taking the lock proves nobody held it; closing the descriptor gives it up again.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

void sweep_stale_settings_dirs(const QString& temp_dir,
                               const std::function<bool(qint64)>& is_running)
{
    const QDir base(temp_dir);
    const QString prefix = QStringLiteral("velquin-settings-");
    for (const QString& name : base.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden)) {
        // "velquin-settings-4321-aBcDeF" splits into "4321" and "aBcDeF"; another number of fields
        // leaves number false, and the folder is skipped.
        const QStringList fields = name.mid(prefix.size()).split(QLatin1Char('-'));
        bool number = false;
        const qint64 pid = fields.size() == 2 ? fields[0].toLongLong(&number) : 0;
        struct stat st;
        const QString dir = base.filePath(name);
        if (!number || pid <= 0 || ::lstat(QFile::encodeName(dir).constData(), &st) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
            settings_folder_in_use(dir, pid, is_running))
            continue;
        QDir(dir).removeRecursively();
    }
}
