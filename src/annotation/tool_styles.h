#pragma once
// The style each tool's next mark takes (its line's width, its type's size, a box's
// fill), as the user last chose it, and where it is kept between runs.
#include "common/ids.h"

#include <QHash>
#include <QString>

// Three widths and four type sizes, each a factor of the tool's own default (the
// middle width and the second size are the defaults themselves).
constexpr int WIDTH_LEVELS = 3;
constexpr int SIZE_LEVELS = 4;
double width_factor(int level);
double size_factor(int level);
// base scaled by factor, in whole pixels, never under one.
int styled_size(int base, double factor);
// The level whose size on base comes nearest to size.
int nearest_width_level(int base, int size);
int nearest_size_level(int base, int size);

struct ToolStyle {
    int width_level = 1;
    int size_level = 1;
    Fill fill = Fill::Outline;
    bool operator==(const ToolStyle& o) const
    {
        return width_level == o.width_level && size_level == o.size_level && fill == o.fill;
    }
};

class ToolStyles {
public:
    ToolStyle of(Tool tool) const { return _styles.value(int(tool)); }
    void set(Tool tool, const ToolStyle& style) { _styles[int(tool)] = style; }
    bool operator==(const ToolStyles& o) const { return _styles == o._styles; }

private:
    QHash<int, ToolStyle> _styles;  // by the tool's id
};

// The styles kept in the file at path; the defaults where it cannot be read (and a
// line in the trace saying why), for a value out of range, or a file not there yet.
ToolStyles load_tool_styles(const QString& path);
// Keeps styles in the file at path; false (and a line in the trace) where it cannot.
bool save_tool_styles(const ToolStyles& styles, const QString& path);
