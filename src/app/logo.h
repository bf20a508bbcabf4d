#pragma once
#include <QImage>
#include <QString>

// Largest logo side we are willing to decode; anything bigger is treated as unusable
// so that a huge file cannot exhaust memory at start-up.
constexpr int LOGO_MAX_SIDE = 8192;

// Reads logo.png; a missing, undecodable or oversized file gives a null image.
QImage load_logo_image(const QString& path);
