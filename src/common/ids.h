#pragma once
// The ids several subsystems pass between them: the toolbar offers them, the canvas
// and the overlay act on them, the window holds the chosen ones.

// The drawing tools, as the toolbar offers them and the canvas draws with them: the
// three freehand ones, then the shapes (two points each), the cover, the numbered
// step and the text.
enum class Tool {
    None = 0,
    Pen = 1,
    Highlighter = 2,
    Eraser = 3,
    Arrow = 4,
    Line = 5,
    Rectangle = 6,
    Ellipse = 7,
    Cover = 8,
    Number = 9,
    Text = 10,
};

// How a box or an ellipse is filled: outlined only, filled in its colour, or its
// area highlighted translucently (no outline).
enum class Fill { Outline = 0, Solid = 1, Highlight = 2 };

// The snip modes, in the order of the mode drop-down (an item's index is its mode).
// The first four are the mode drop-down's, in its order; a program's window is
// asked for by its own key and action.
enum class SnipMode { Rectangular = 0, Freeform = 1, WindowSnip = 2, Fullscreen = 3, Program = 4 };

#include <QMetaType>
Q_DECLARE_METATYPE(Tool)
Q_DECLARE_METATYPE(Fill)
Q_DECLARE_METATYPE(SnipMode)
