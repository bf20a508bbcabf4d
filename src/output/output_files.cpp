#include "output/output_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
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

bool write_image_file(const QImage& image, const QString& path, const QByteArray& format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!image_for_format(image, format).save(&file, format.constData())) {
        file.cancelWriting();  // the temporary file goes with `file`
        return false;
    }
    return file.commit();
}

QString private_temporary_dir(bool create)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString temp = QDir::tempPath();
    QString dir;
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        dir = runtime + QStringLiteral("/velquin");
    else if (!temp.isEmpty() && QFileInfo(temp).isDir())
        dir = temp + QStringLiteral("/velquin-") + QString::number(::getuid());
    else
        return QString();
    if (create && !QFileInfo::exists(dir))
        ::mkdir(QFile::encodeName(dir).constData(), 0700);
    // In a shared temporary directory someone else may have made it first.
    struct stat st;
    if (::lstat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid() || (st.st_mode & 077) != 0)
        return QString();
    return dir;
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
