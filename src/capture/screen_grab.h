#pragma once
#include <QPixmap>
#include <QRect>
#include <optional>

class Desktop;
class QScreen;
class QWidget;

// A screen as the desktop grabs it: device pixels, with the screen's device pixel
// ratio. Nothing when there is no screen; a grab that failed gives a null pixmap.
std::optional<QPixmap> freeze_screen(Desktop& desktop, QScreen* screen);

// The screen a whole-screen snip takes: the one under the pointer, else the primary.
// Where the pointer is not known (a Wayland client sees it only over its own
// windows), the one the window was last on.
QScreen* full_screen_target(const QWidget* window, bool pointer_known);

// A piece of the frozen picture handed on as a snip: from here on it works in its
// real pixels, whatever the screen's scale.
QPixmap as_snip(QPixmap cut);

