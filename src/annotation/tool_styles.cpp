#include "annotation/tool_styles.h"

#include "common/trace.h"

#include <QDir>
#include <QFileInfo>
#include "common/settings_file.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {
constexpr double WIDTH_FACTORS[WIDTH_LEVELS] = {0.5, 1.0, 2.0};
constexpr double SIZE_FACTORS[SIZE_LEVELS] = {0.75, 1.0, 1.5, 2.0};

// The tools whose choices are kept, by their names in the file.
const struct {
    Tool tool;
    const char* key;
} KEPT[] = {{Tool::Pen, "pen"},         {Tool::Highlighter, "highlighter"}, {Tool::Eraser, "eraser"},
            {Tool::Arrow, "arrow"},     {Tool::Line, "line"},               {Tool::Rectangle, "rectangle"},
            {Tool::Ellipse, "ellipse"}, {Tool::Number, "number"},           {Tool::Text, "text"}};

template <int N>
int nearest_level(const double (&factors)[N], int base, int size)
{
    int best = 1;
    for (int level = 0; level < N; ++level)
        if (std::abs(styled_size(base, factors[level]) - size) < std::abs(styled_size(base, factors[best]) - size))
            best = level;
    return best;
}
}  // namespace

double width_factor(int level)
{
    return WIDTH_FACTORS[std::clamp(level, 0, WIDTH_LEVELS - 1)];
}

double size_factor(int level)
{
    return SIZE_FACTORS[std::clamp(level, 0, SIZE_LEVELS - 1)];
}

int styled_size(int base, double factor)
{
    return std::max(1, int(std::lround(base * factor)));
}

int nearest_width_level(int base, int size)
{
    return nearest_level(WIDTH_FACTORS, base, size);
}

int nearest_size_level(int base, int size)
{
    return nearest_level(SIZE_FACTORS, base, size);
}

ToolStyles load_tool_styles(const QString& path)
{
    ToolStyles styles;
    if (!QFileInfo::exists(path))
        return styles;
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        qCWarning(velquin_trace, "the settings in %s cannot be read: the defaults are used", qPrintable(path));
        return styles;
    }
    for (const auto& kept : KEPT) {
        const QString group = QStringLiteral("style/") + QLatin1String(kept.key) + '/';
        ToolStyle style;
        bool ok = false;
        const int width = file.value(group + "width").toInt(&ok);
        if (ok && width >= 0 && width < WIDTH_LEVELS)
            style.width_level = width;
        const int size = file.value(group + "size").toInt(&ok);
        if (ok && size >= 0 && size < SIZE_LEVELS)
            style.size_level = size;
        const int fill = file.value(group + "fill").toInt(&ok);
        if (ok && fill >= 0 && fill <= int(Fill::Highlight))
            style.fill = Fill(fill);
        styles.set(kept.tool, style);
    }
    return styles;
}

bool save_tool_styles(const ToolStyles& styles, const QString& path)
{
    return write_settings(
        path,
        [&styles](QSettings& file) {
            for (const auto& kept : KEPT) {
                const QString group = QStringLiteral("style/") + QLatin1String(kept.key) + '/';
                const ToolStyle style = styles.of(kept.tool);
                file.setValue(group + "width", style.width_level);
                file.setValue(group + "size", style.size_level);
                file.setValue(group + "fill", int(style.fill));
            }
        },
        "the choices last this run only");
}
