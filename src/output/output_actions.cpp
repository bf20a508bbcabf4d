#include "output/output_actions.h"

#include "platform/desktop.h"
#include "common/theme.h"
#include "output/output_files.h"
#include "output/png_mime_data.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString OPENER = QStringLiteral("xdg-open");

// The temporary PNG for an opener: beside the program, or where that cannot be
// written (or is a system folder: a system-wide install, even run by root), in the
// user's private place. Nothing, after telling the user where and why, when it
// could not be written: handing the opener a file that was never written would
// lose the snip silently.
std::optional<QString> write_temporary(const QPixmap& image, const QString& prefix,
                                       const QString& box_title, Desktop& desktop, QWidget* parent)
{
    const QString name =
        temporary_name(prefix, QDateTime::currentDateTime(), QCoreApplication::applicationPid());
    const QImage picture = image.toImage();
    QString problems;
    if (!is_system_location(BASE_DIR)) {
        const QString path = base_path(name);
        const WriteOutcome written = write_image_file(picture, path, "png");
        if (written)
            return path;
        problems += path + QStringLiteral("\n") + written.reason + QStringLiteral("\n");
    }
    const PrivateDir fallback = private_temporary_folder(true);
    if (fallback.path.isEmpty()) {
        problems += fallback.refused + QStringLiteral("\n") +
                    QStringLiteral("Carpeta rechazada: ") + fallback.reason + QStringLiteral(".");
    } else {
        const QString path = QDir(fallback.path).filePath(name);
        const WriteOutcome written = write_image_file(picture, path, "png");
        if (written)
            return path;
        problems += path + QStringLiteral("\n") + written.reason;
    }
    desktop.information(parent, box_title,
                        QStringLiteral("No se pudo escribir el archivo temporal:\n") + problems.trimmed());
    return std::nullopt;
}

}  // namespace

QString mail_url(const QString& attachment)
{
    // Encoded, so that "&", "#", "%" or a space in the path cannot cut or change it.
    return QStringLiteral("mailto:?subject=Velquin&attachment=") +
           QString::fromLatin1(QUrl::toPercentEncoding(attachment, "/"));
}

Flash copy_image(const QPixmap& image)
{
    QApplication::clipboard()->setMimeData(new PngMimeData(image.toImage()));
    return QStringLiteral("¡Copiado!");
}

Flash save_image(const QPixmap& image, Desktop& desktop, QWidget* parent)
{
    QString selected_filter;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString start = save_dialog_start(
        default_save_name(QDateTime::currentDateTime()), QFileInfo(QDir::currentPath()).isWritable(),
        QFileInfo(pictures).isDir() ? pictures : QString(), QDir::homePath());
    const QString path = desktop.save_file_name(parent, QStringLiteral("Guardar recorte"), start,
                                                QString::fromUtf8(SAVE_FILTER), &selected_filter);
    if (path.isEmpty())
        return std::nullopt;
    const WriteOutcome written = write_image_file(image.toImage(), path, save_format(path, selected_filter));
    if (!written) {
        desktop.warning(parent, QStringLiteral("Guardar"),
                        QStringLiteral("No se pudo guardar la imagen en:\n") + path +
                            QStringLiteral("\n\n") + written.reason);
        return std::nullopt;
    }
    return QStringLiteral("¡Guardado!");
}

Flash email_image(const QPixmap& image, Desktop& desktop, QWidget* parent)
{
    const QString title = QStringLiteral("Enviar");
    const auto path =
        write_temporary(image, QStringLiteral("temp_snip_"), title, desktop, parent);
    if (!path)
        return std::nullopt;
    if (!desktop.start_detached(OPENER, {mail_url(*path)}) &&
        !desktop.start_detached(OPENER, {QStringLiteral("mailto:?subject=Velquin")}))
        desktop.information(parent, title, QStringLiteral("El recorte se guardó en:\n") + *path);
    return QStringLiteral("¡Enviando!");
}

Flash print_image(const QPixmap& image, Desktop& desktop, QWidget* parent)
{
    const QString title = QStringLiteral("Imprimir");
    const auto path =
        write_temporary(image, QStringLiteral("temp_print_"), title, desktop, parent);
    if (path && !desktop.start_detached(OPENER, {*path}))
        desktop.information(parent, title, QStringLiteral("Imagen guardada en:\n") + *path);
    return std::nullopt;
}
