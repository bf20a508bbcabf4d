#pragma once
#include <QPixmap>
#include <QRect>
#include <optional>

class Desktop;

// The primary screen as the desktop grabs it: device pixels, with the screen's
// device pixel ratio. Nothing when there is no primary screen; a grab that failed
// gives a null pixmap.
std::optional<QPixmap> freeze_screen(Desktop& desktop);

// A piece of the frozen picture handed on as a snip: from here on it works in its
// real pixels, whatever the screen's scale.
QPixmap as_snip(QPixmap cut);

