#pragma once
// KWin's own screenshot interface (org.kde.KWin.ScreenShot2): the whole desktop as
// KWin paints it, at its outputs' own pixels, the pointer left out, handed over as
// raw pixels through a pipe. KWin answers only a program whose installed menu entry
// asks for the interface (X-KDE-DBUS-Restricted-Interfaces); others are refused.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QVariantMap>

// Whether KWin offers the interface on the session bus (not when it paints without
// OpenGL). Asked of the bus at each call.
bool kwin_screenshot_offered();

// The picture KWin's answer (its width, height, stride and QImage format) describes
// in pixels, the bytes that came through the pipe: opaque RGB32, in place where the
// bytes already are that (no copy); converted otherwise. A null image, with why in
// failure, for a size, stride or format that the bytes do not bear out.
QImage kwin_picture(const QVariantMap& answer, QByteArray pixels, QString* failure);

// The whole desktop through KWin, within timeout_ms. The pixels are read into
// target's memory where they fit (memory made ready beforehand: a 4K picture's fresh
// pages cost more than the copy). A null image, with why in failure, when KWin
// refuses (refused set: it will refuse again) or does not answer in time.
QImage kwin_workspace_picture(int timeout_ms, QString* failure, bool* refused, QImage target = QImage());
