#pragma once
#include <QPixmap>
#include <QRect>
#include <QString>

class QApplication;

// Where the logo lands on the 200 x 200 splash image (splash pixels).
QRect splash_logo_rect(const QSize& logo);

// Paints the 200 x 200 splash image: the logo from logo_path, or the drawn disc.
QPixmap paint_splash(const QString& logo_path);

// Sets the application's ten palette roles from the theme.
void install_palette(QApplication& app);

// The whole start-up sequence; returns the event loop's exit code.
int run_velquin(int& argc, char** argv);
