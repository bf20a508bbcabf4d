#include "annotation/text_mark.h"

#include "annotation/step_marker.h"
#include "common/theme.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Room between the words and the edge of their box.
double box_room(int size)
{
    return std::max(3.0, size * 0.3);
}

// QTextLayout breaks lines at the line separator, not at '\n'; the two are one
// character each, so a place in one is the same place in the other.
QString laid_out_text(const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return shown;
}

int line_of(const QTextLayout& layout, int cursor)
{
    const int line = layout.lineForTextPosition(cursor).lineNumber();
    return line < 0 ? layout.lineCount() - 1 : line;
}

// The backing box of a text laid out in layout.
QRectF box_of(const QTextLayout& layout, const Mark& mark)
{
    double width = text_wrap_width(mark);
    for (int i = 0; i < layout.lineCount(); ++i)
        width = std::max(width, layout.lineAt(i).naturalTextWidth());
    const double height = layout.lineCount() > 0 ? layout.boundingRect().height() : mark.width * 1.2;
    const QRectF words(layout.position(), QSizeF(std::max(width, mark.width * 0.5), height));
    const double room = box_room(mark.width);
    return words.adjusted(-room, -room / 2, room, room / 2);
}

}  // namespace

QFont text_font(int size)
{
    QFont font(UI_FONT);
    font.setPixelSize(std::max(1, size));
    return font;
}

int text_wrap_width(const Mark& mark)
{
    return mark.points.size() < 2 ? 0 : std::max(0, mark.points[1].x() - mark.points[0].x());
}

void lay_out_text(QTextLayout& layout, const Mark& mark)
{
    const int wrap = text_wrap_width(mark);
    layout.setText(laid_out_text(mark.text));
    layout.setFont(text_font(mark.width));
    QTextOption option;
    option.setWrapMode(wrap > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(wrap > 0 ? wrap : std::numeric_limits<int>::max() / 4);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    layout.setPosition(mark.points.isEmpty() ? QPointF() : QPointF(mark.points[0]));
}

QRectF text_box(const Mark& mark)
{
    QTextLayout layout;
    lay_out_text(layout, mark);
    return box_of(layout, mark);
}

QColor text_backing_color(const QColor& ink)
{
    // Light behind dark words and dark behind light ones; barely see-through, so a
    // busy picture beneath cannot break the letters up.
    QColor backing = step_number_color(ink);
    backing.setAlpha(225);
    return backing;
}

QLineF text_caret(const Mark& mark, int cursor)
{
    QTextLayout layout;
    lay_out_text(layout, mark);
    const QTextLine line = layout.lineAt(line_of(layout, cursor));
    const QPointF at = layout.position() + QPointF(line.cursorToX(cursor), line.y());
    return QLineF(at, at + QPointF(0, line.height()));
}

int text_cursor_at(const Mark& mark, const QPointF& p)
{
    QTextLayout layout;
    lay_out_text(layout, mark);
    const QPointF in = p - layout.position();
    int found = layout.lineCount() - 1;
    for (int i = 0; i < layout.lineCount(); ++i) {
        if (in.y() < layout.lineAt(i).y() + layout.lineAt(i).height()) {
            found = i;
            break;
        }
    }
    return found < 0 ? 0 : layout.lineAt(found).xToCursor(in.x());
}

int text_cursor_on_line(const Mark& mark, int cursor, int lines)
{
    QTextLayout layout;
    lay_out_text(layout, mark);
    const int from = line_of(layout, cursor);
    const int to = from + lines;
    if (from < 0 || to < 0 || to >= layout.lineCount())
        return lines < 0 ? 0 : mark.text.size();
    return layout.lineAt(to).xToCursor(layout.lineAt(from).cursorToX(cursor));
}

int text_line_edge(const Mark& mark, int cursor, bool end)
{
    QTextLayout layout;
    lay_out_text(layout, mark);
    const QTextLine line = layout.lineAt(line_of(layout, cursor));
    if (!end)
        return line.textStart();
    const int after = line.textStart() + line.textLength();
    // A line ended by a break or wrapped at a space keeps the caret before it, on the
    // line itself rather than at the start of the next.
    const bool last = line.lineNumber() + 1 >= layout.lineCount();
    return !last && after > line.textStart() && mark.text[after - 1].isSpace() ? after - 1 : after;
}

void paint_text(QPainter& p, const Mark& mark)
{
    if (mark.text.isEmpty())
        return;
    QTextLayout layout;
    lay_out_text(layout, mark);
    const QRectF box = box_of(layout, mark);
    p.save();
    // Smooth letters on a round-cornered box: unlike the strokes, not hard-edged lines.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(text_backing_color(mark.color));
    const double radius = box_room(mark.width);
    p.drawRoundedRect(box, radius, radius);
    p.setPen(mark.color);
    layout.draw(&p, QPointF());
    p.restore();
}

QRectF text_bounds(const Mark& mark)
{
    return text_box(mark).adjusted(-1, -1, 1, 1);
}

bool text_hits(const Mark& mark, const QPointF& p, double reach)
{
    return text_box(mark).adjusted(-reach, -reach, reach, reach).contains(p);
}
