#pragma once
// Passing the flattened image on. Each action returns the title flash that
// confirms it, or nothing when there is nothing to confirm (cancelled, failed, or
// an action that never flashes); failures are told to the user through the desktop.
#include <QPixmap>
#include <QString>
#include <optional>

class Desktop;
class QWidget;

using Flash = std::optional<QString>;

// The mail handler's URL for an attachment path, the path percent-encoded.
QString mail_url(const QString& attachment);

// Puts the image on the clipboard as PNG, encoded once and in the background.
Flash copy_image(const QPixmap& image);
// Asks for a path and writes the image in the format its name (or filter) says.
Flash save_image(const QPixmap& image, Desktop& desktop, QWidget* parent);
// Writes the image to a temporary file (beside the program, or in the user's
// private folder) and hands it to the mail handler.
Flash email_image(const QPixmap& image, Desktop& desktop, QWidget* parent);
// Writes the image to a temporary file (beside the program, or in the user's
// private folder) and opens it in the image viewer.
Flash print_image(const QPixmap& image, Desktop& desktop, QWidget* parent);
