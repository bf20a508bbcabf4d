// Passing the snip on: clipboard, file, mail and print, with the title flash.
#include "annotation/annotation_canvas.h"
#include "app/desktop.h"
#include "app/main_window.h"
#include "app/theme.h"
#include "output/output_files.h"
#include "widgets/title_bar.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTimer>

void MainWindow::_flash_title(const QString& message)
{
    QLabel* label = title_bar->title_label;
    label->setText(message);
    // Each flash has its own timer; an earlier one is never cancelled.
    QTimer::singleShot(2000, label, [label]() { label->setText(QStringLiteral("Velquin v 1.0")); });
}

void MainWindow::_copy_to_clipboard()
{
    if (!_current_snip)
        return;
    const QPixmap image = canvas->get_annotated_image();
    QApplication::clipboard()->setPixmap(image);
    _flash_title(QStringLiteral("¡Copiado!"));
}

void MainWindow::_save_snip()
{
    if (!_current_snip)
        return;
    const QPixmap image = canvas->get_annotated_image();
    QString selected_filter;
    const QString path = Desktop::current().save_file_name(
        this, QStringLiteral("Guardar recorte"), default_save_name(QDateTime::currentDateTime()),
        QString::fromUtf8(SAVE_FILTER), &selected_filter);
    if (path.isEmpty())
        return;
    if (!image.save(path, save_format(path, selected_filter).constData())) {
        Desktop::current().warning(this, QStringLiteral("Guardar"),
                                   QStringLiteral("No se pudo guardar la imagen en:\n") + path);
        return;
    }
    _flash_title(QStringLiteral("¡Guardado!"));
}

std::optional<QString> MainWindow::_write_temporary(const QString& prefix,
                                                    const QString& box_title)
{
    const QPixmap image = canvas->get_annotated_image();
    const QString path = base_path(temporary_name(prefix, QDateTime::currentDateTime()));
    // Handing the opener a file that was never written would lose the snip silently.
    if (!image.save(path, "PNG")) {
        Desktop::current().information(
            this, box_title, QStringLiteral("No se pudo escribir el archivo temporal:\n") + path);
        return std::nullopt;
    }
    return path;
}

void MainWindow::_email_snip()
{
    if (!_current_snip)
        return;
    const auto written = _write_temporary(QStringLiteral("temp_snip_"), QStringLiteral("Enviar"));
    if (!written)
        return;
    const QString& path = *written;
    Desktop& desktop = Desktop::current();
    const QString opener = QStringLiteral("xdg-open");
    if (!desktop.start_detached(opener,
                                {QStringLiteral("mailto:?subject=Velquin&attachment=") + path}) &&
        !desktop.start_detached(opener, {QStringLiteral("mailto:?subject=Velquin")}))
        desktop.information(this, QStringLiteral("Enviar"),
                            QStringLiteral("El recorte se guardó en:\n") + path);
    _flash_title(QStringLiteral("¡Enviando!"));
}

void MainWindow::_print_snip()
{
    if (!_current_snip)
        return;
    const auto written =
        _write_temporary(QStringLiteral("temp_print_"), QStringLiteral("Imprimir"));
    if (!written)
        return;
    const QString& path = *written;
    Desktop& desktop = Desktop::current();
    if (!desktop.start_detached(QStringLiteral("xdg-open"), {path}))
        desktop.information(this, QStringLiteral("Imprimir"),
                            QStringLiteral("Imagen guardada en:\n") + path);
}
