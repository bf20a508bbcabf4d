#pragma once
#include <QPixmap>
#include <QRect>
#include <QString>

// Where the logo lands on the 200 x 200 splash image (splash pixels).
QRect splash_logo_rect(const QSize& logo);

// Paints the 200 x 200 splash image: the logo from logo_path, or the drawn disc.
QPixmap paint_splash(const QString& logo_path);
