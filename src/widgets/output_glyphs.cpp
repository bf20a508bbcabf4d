#include "widgets/output_glyphs.h"

#include "common/theme.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

bool fonts_draw(const QString& text, const QFont& font)
{
    // Laid out as Qt would draw it, with its fallback fonts: glyph 0 is a font's
    // "no such character" box.
    static QHash<QString, bool> known;
    const QString key = font.key() + QLatin1Char('\n') + text;
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return *found;
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool drawn = !text.isEmpty();
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes())
            drawn = drawn && glyph != 0;
    known.insert(key, drawn);
    return drawn;
}

namespace {

QPen line_pen()
{
    return QPen(QColor(FLAT_TEXT), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A board with its clip on top.
void draw_clipboard(QPainter& p, int cx, int cy)
{
    p.setPen(line_pen());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(cx - 6, cy - 6, 12, 15), 1.5, 1.5);
    p.setBrush(QColor(FLAT_TEXT));
    p.drawRoundedRect(QRectF(cx - 3, cy - 8, 6, 4), 1, 1);
    p.drawLine(QPointF(cx - 3, cy + 1), QPointF(cx + 3, cy + 1));
    p.drawLine(QPointF(cx - 3, cy + 5), QPointF(cx + 1, cy + 5));
}

// A diskette: its cut corner, the shutter above and the label below.
void draw_diskette(QPainter& p, int cx, int cy)
{
    p.setPen(line_pen());
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(cx - 7, cy - 7), QPointF(cx + 4, cy - 7), QPointF(cx + 7, cy - 4),
                             QPointF(cx + 7, cy + 7), QPointF(cx - 7, cy + 7)}));
    p.drawRect(QRectF(cx - 4, cy - 7, 7, 4));
    p.drawRect(QRectF(cx - 4, cy + 1, 8, 6));
}

// A letter's envelope.
void draw_envelope(QPainter& p, int cx, int cy)
{
    p.setPen(line_pen());
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(cx - 8, cy - 5, 16, 11));
    p.drawPolyline(QPolygonF({QPointF(cx - 8, cy - 5), QPointF(cx, cy + 1), QPointF(cx + 8, cy - 5)}));
}

// A printer: the sheet going in, the body, the sheet coming out.
void draw_printer(QPainter& p, int cx, int cy)
{
    p.setPen(line_pen());
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(cx - 4, cy - 8, 8, 4));
    p.drawRoundedRect(QRectF(cx - 8, cy - 4, 16, 8), 1.5, 1.5);
    p.setBrush(QColor(FLAT_BG));
    p.drawRect(QRectF(cx - 4, cy + 1, 8, 7));
}

}  // namespace

bool draw_output_glyph(QPainter& p, const QString& icon, const QPoint& centre)
{
    const struct {
        const char* icon;  // UTF-8
        void (*draw)(QPainter&, int, int);
    } glyphs[] = {
        {"📋", draw_clipboard},
        {"💾", draw_diskette},
        {"✉", draw_envelope},
        {"🖨", draw_printer},
    };
    for (const auto& glyph : glyphs)
        if (icon == QString::fromUtf8(glyph.icon)) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            glyph.draw(p, centre.x(), centre.y());
            p.restore();
            return true;
        }
    return false;
}
