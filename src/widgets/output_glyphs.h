#pragma once
// The output buttons' emoji, drawn in the flat controls' own lines where no
// installed font has them (a system without the colour-emoji font shows a box).
#include <QString>

class QFont;
class QPainter;
class QPoint;

// Whether the fonts Qt finds for font draw every character of text (no box).
bool fonts_draw(const QString& text, const QFont& font);

// Draws the flat stand-in for an output button's emoji, centred on centre (the
// button's pixels); false for an icon that has none.
bool draw_output_glyph(QPainter& p, const QString& icon, const QPoint& centre);
