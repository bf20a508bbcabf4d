#pragma once
// The one light theme with navy accents. Each colour is kept as text so the same
// constant can build a QColor and be pasted unchanged into style sheet text.
#include <QString>

constexpr const char CREAM_BG[] = "#FFFFFF";
constexpr const char CREAM_LIGHT[] = "#1A1A2E";
constexpr const char CREAM_MID[] = "#F5F7FA";
constexpr const char CREAM_CANVAS[] = "#F2F2F2";
constexpr const char CREAM_INPUT[] = "#F8F9FB";
constexpr const char OLIVE_TITLE[] = "#0A1628";
constexpr const char OLIVE_BORDER[] = "#C8D0D8";
constexpr const char OLIVE_SIENNA[] = "#6B7B8D";
constexpr const char OLIVE_SADDLE[] = "#142850";
constexpr const char OLIVE_ACCENT[] = "#0D2B52";
constexpr const char OLIVE_BRIGHT[] = "#1A4A8A";
constexpr const char LINK_COLOR[] = "#1A4A8A";
constexpr const char FLAT_BG[] = "#FFFFFF";
constexpr const char FLAT_TOOLBAR[] = "#F5F7FA";
constexpr const char FLAT_BTN_HOVER[] = "#E0E8F0";
constexpr const char FLAT_BTN_PRESS[] = "#D0D8E4";
constexpr const char FLAT_ICON_PEN[] = "#1A1A2E";
constexpr const char FLAT_ICON_HI[] = "#1A4A8A";
constexpr const char FLAT_ICON_ERASE[] = "#8A6A6A";
constexpr const char FLAT_ACCENT_BG[] = "#0D2B52";
constexpr const char FLAT_ACCENT_HOVER[] = "#0A1F3A";
constexpr const char FLAT_SEP[] = "#D0D8E0";
constexpr const char FLAT_TEXT[] = "#1A1A2E";
// The quick colours the style band offers, in its order: the pen's navy, red, orange,
// yellow, green, blue, white and black.
constexpr const char* const MARK_PALETTE[] = {"#0D2B52", "#D32F2F", "#F57C00", "#FBC02D",
                                              "#388E3C", "#1976D2", "#FFFFFF", "#000000"};
// The alpha of a box's or an ellipse's translucent highlight.
constexpr int HIGHLIGHT_FILL_ALPHA = 80;
// The light checkerboard transparent pixels show on, in squares of CHECKER_SQUARE px.
constexpr const char CHECKER_LIGHT[] = "#FFFFFF";
constexpr const char CHECKER_DARK[] = "#DCDCDC";
constexpr int CHECKER_SQUARE = 8;

// The directory of the executable and its own files (logo, temporary images).
// Fixed once by init_base_dir() at start; tests may point it elsewhere.
extern QString BASE_DIR;

// Reads the executable's directory into BASE_DIR. Needs the application object.
void init_base_dir();

// Joins BASE_DIR and a bare file name.
QString base_path(const QString& name);

// The face every text of the program is set in, on its controls and on a snip.
constexpr const char UI_FONT[] = "Segoe UI";

// "Segoe UI" and "Arial" are rarely installed on Linux desktops; map both to the
// sans-serif face the run script installs so the look does not depend on chance.
void install_font_substitutions();
