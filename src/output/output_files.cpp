#include "output/output_files.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

const char* const SAVE_FILTER =
    "Imágenes PNG (*.png);;Imágenes JPEG (*.jpg);;Imágenes BMP (*.bmp);;Todos los archivos (*)";

namespace {
const QStringList TEMPORARY_PREFIXES{QStringLiteral("temp_snip_"), QStringLiteral("temp_print_")};
}

QString time_stamp(const QDateTime& when)
{
    return when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
}

QString default_save_name(const QDateTime& when)
{
    return QStringLiteral("Velquin_") + time_stamp(when) + QStringLiteral(".png");
}

QString temporary_name(const QString& prefix, const QDateTime& when, qint64 pid)
{
    return prefix + time_stamp(when) + QLatin1Char('_') + QString::number(pid) +
           QStringLiteral(".png");
}

QString save_dialog_start(const QString& name, bool working_dir_writable, const QString& pictures,
                          const QString& home)
{
    if (working_dir_writable)
        return name;
    return QDir(pictures.isEmpty() ? home : pictures).filePath(name);
}

std::optional<qint64> temporary_file_owner(const QString& name)
{
    for (const QString& prefix : TEMPORARY_PREFIXES) {
        if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(".png")))
            continue;
        // <date>_<time>_<pid>: only the third field is an owner.
        const QStringList fields = name.mid(prefix.size()).chopped(4).split(QLatin1Char('_'));
        bool number = false;
        const qint64 pid = fields.size() == 3 ? fields[2].toLongLong(&number) : 0;
        if (number && pid > 0)
            return pid;
    }
    return std::nullopt;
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

QImage image_for_format(const QImage& image, const QByteArray& format)
{
    static const QList<QByteArray> with_alpha{"png", "tif", "tiff", "webp", "ico"};
    if (!image.hasAlphaChannel() || with_alpha.contains(format.toLower()))
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter p(&flat);
    p.drawImage(0, 0, image);
    p.end();
    return flat;
}

QString write_failure_reason(int error)
{
    switch (error) {
    case 0:
        return QStringLiteral("La imagen no se pudo convertir a ese formato.");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("No queda espacio en el disco.");
    case EACCES:
    case EPERM:
        return QStringLiteral("No tiene permiso para escribir ahí.");
    case EROFS:
        return QStringLiteral("El disco es de solo lectura.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("La carpeta no existe.");
    case EISDIR:
        return QStringLiteral("Ese nombre es el de una carpeta.");
    case ENAMETOOLONG:
        return QStringLiteral("El nombre es demasiado largo.");
    default:
        return QStringLiteral("Error del sistema: ") + QString::fromLocal8Bit(std::strerror(error));
    }
}

namespace {
WriteOutcome write_failed(int error)
{
    return {false, false, write_failure_reason(error)};
}

// Whether the file system holding path has room for bytes once path's own blocks
// are given back (as truncating it does); true when that cannot be told.
bool room_in_place(const QString& path, qint64 bytes)
{
    struct stat file;
    struct statvfs disk;
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &file) != 0 || ::statvfs(name.constData(), &disk) != 0)
        return true;
    const qint64 block = qint64(disk.f_frsize ? disk.f_frsize : 4096);
    const qint64 needed = (bytes + block - 1) / block * block;
    return needed <= qint64(disk.f_bavail) * block + qint64(file.st_blocks) * 512;
}

// The only way into a writable file in a folder that takes no new file: over the
// old bytes. Encoded first, and refused while the old file is still whole when the
// disk cannot take the new bytes; a failure once writing began is told for what it
// is, the old contents lost.
WriteOutcome write_in_place(const QImage& image, const QString& path, const QByteArray& format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image_for_format(image, format).save(&buffer, format.constData()))
        return write_failed(0);
    if (!room_in_place(path, bytes.size()))
        return {false, true, write_failure_reason(ENOSPC) + QStringLiteral(" El archivo no se tocó.")};
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return write_failed(errno ? errno : EACCES);
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        const int error = errno ? errno : EIO;
        return {false, true,
                write_failure_reason(error) +
                    QStringLiteral("\n\nEl archivo que había se ha perdido: la carpeta no admite "
                                   "archivos nuevos, así que se escribía sobre él.")};
    }
    return {true, true, QString()};
}
}  // namespace

bool is_planted_link(const QString& path)
{
    struct stat link, dir;
    const QByteArray name = QFile::encodeName(path);
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::lstat(name.constData(), &link) != 0 || !S_ISLNK(link.st_mode) ||
        ::stat(folder.constData(), &dir) != 0)
        return false;
    const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return shared && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid;
}

WriteOutcome write_image_file(const QImage& image, const QString& path, const QByteArray& format)
{
    if (is_planted_link(path))
        return {false, false,
                QStringLiteral("El nombre es un enlace de otro usuario en una carpeta compartida: "
                               "no se sigue. Elija otro nombre.")};
    const QFileInfo info(path);
    const bool in_place = info.isFile() && info.isWritable() &&
                          !QFileInfo(info.absolutePath()).isWritable();
    if (in_place)
        return write_in_place(image, path, format);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly))
        return write_failed(errno ? errno : EACCES);
    errno = 0;
    if (!image_for_format(image, format).save(&file, format.constData())) {
        const int error = errno;
        file.cancelWriting();  // the temporary file goes with `file`
        return write_failed(error);
    }
    // Qt's commit() puts the new file in place even when its last buffered write
    // failed (a full disk): flush and sync first, and keep the old file on failure.
    errno = 0;
    if (!file.flush() || ::fsync(file.handle()) != 0) {
        const int error = errno ? errno : EIO;
        file.cancelWriting();
        return write_failed(error);
    }
    errno = 0;
    if (!file.commit())
        return write_failed(errno ? errno : EIO);
    return {true, false, QString()};
}

bool is_system_location(const QString& dir)
{
    static const QStringList system{QStringLiteral("/usr"), QStringLiteral("/opt"),
                                    QStringLiteral("/bin"), QStringLiteral("/sbin"),
                                    QStringLiteral("/lib"), QStringLiteral("/snap")};
    const QString clean = QDir::cleanPath(dir);
    return std::any_of(system.begin(), system.end(), [&](const QString& root) {
        return clean == root || clean.startsWith(root + QLatin1Char('/'));
    });
}

PrivateDir private_temporary_folder(bool create)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString temp = QDir::tempPath();
    QString dir;
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        dir = runtime + QStringLiteral("/velquin");
    else if (!temp.isEmpty() && QFileInfo(temp).isDir())
        dir = temp + QStringLiteral("/velquin-") + QString::number(::getuid());
    else
        return {QString(), temp, QStringLiteral("no hay carpeta temporal")};
    if (create && !QFileInfo::exists(dir))
        ::mkdir(QFile::encodeName(dir).constData(), 0700);
    // In a shared temporary directory someone else may have made it first.
    struct stat st;
    QString why;
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0)
        why = QStringLiteral("no se pudo crear");
    else if (S_ISLNK(st.st_mode))
        why = QStringLiteral("es un enlace, no una carpeta");
    else if (!S_ISDIR(st.st_mode))
        why = QStringLiteral("no es una carpeta");
    else if (st.st_uid != ::getuid())
        why = QStringLiteral("pertenece a otro usuario");
    else if ((st.st_mode & 077) != 0)
        why = QStringLiteral("otros usuarios pueden entrar en ella");
    if (!why.isEmpty())
        return {QString(), dir, why};
    return {dir, QString(), QString()};
}

QString private_temporary_dir(bool create)
{
    return private_temporary_folder(create).path;
}

bool process_running(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

void sweep_temporary_files(const QString& dir, qint64 own_pid,
                           const std::function<bool(qint64)>& is_running)
{
    const QDir base(dir);
    const QStringList names =
        base.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const bool ours = std::any_of(TEMPORARY_PREFIXES.begin(), TEMPORARY_PREFIXES.end(),
                                      [&](const QString& p) { return name.startsWith(p); });
        if (!ours)
            continue;
        const auto owner = temporary_file_owner(name);
        if (owner && *owner != own_pid && is_running(*owner))
            continue;  // another copy's file, perhaps still being read by its mail program
        QFile::remove(base.filePath(name));  // a failure is not ours to report here
    }
}
