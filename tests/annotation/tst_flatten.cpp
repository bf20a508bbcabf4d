/*
 * Checks the image that get_annotated_image makes from a snip and its strokes, at the snip's own
 * size. Strokes are put straight into the canvas's list, without mouse events, and single pixels
 * or whole images of the result are compared. The tests share one canvas, so each sets a snip of
 * its own first, which also clears the strokes left by the test before.
 */
#include "annotation/annotation_canvas.h"

#include <QBitmap>
#include <QPainter>
#include <QtTest>

#include "support/test_access.h"

namespace {
constexpr Tool PEN = AnnotationCanvas::TOOL_PEN;
constexpr Tool HIGHLIGHTER = AnnotationCanvas::TOOL_HIGHLIGHTER;
constexpr Tool ERASER = AnnotationCanvas::TOOL_ERASER;

// Builds a two-point stroke with the width and colour that go with its tool. The colour argument
// counts only for the pen: the highlighter takes its fixed colour and the eraser a fully
// transparent one.
Stroke line(Tool tool, QPoint a, QPoint b, QColor color = Qt::red)
{
    const int width = tool == ERASER ? 20 : 3;
    if (tool == HIGHLIGHTER)
        color = HIGHLIGHTER_COLOR;
    if (tool == ERASER)
        color = QColor(0, 0, 0, 0);
    return Stroke{tool, color, width, {a, b}};
}

// Number of pixels in column x whose colour differs from the background.
int covered(const QImage& image, int x, QRgb background)
{
    // The comparison includes alpha, so a pixel cleared by the eraser counts as covered too.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixel(x, y) != background;
    return n;
}
}  // namespace

class TestFlatten : public QObject {
    Q_OBJECT
    AnnotationCanvas canvas;

    // The snip has to be set before the strokes, because set_snip empties the list. Converting to
    // ARGB32 gives the tests one known format to read colour and alpha from.
    QImage flatten(const QVector<Stroke>& strokes, QColor fill = Qt::white)
    {
        QPixmap snip(100, 60);
        snip.fill(fill);
        canvas.set_snip(snip);
        AnnotationCanvasTestAccess{canvas}.strokes() = strokes;
        return canvas.get_annotated_image().toImage().convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void widths_are_image_pixels_data()
    {
        QTest::addColumn<Tool>("tool");
        QTest::addColumn<int>("width");
        QTest::newRow("pen") << PEN << 3;
        // A highlighter stroke is stored with width 3 like the pen's but flattens to 12 pixels,
        // four times as wide.
        QTest::newRow("highlighter") << HIGHLIGHTER << 12;
        QTest::newRow("eraser") << ERASER << 20;
    }
    void widths_are_image_pixels()
    {
        QFETCH(Tool, tool);
        QFETCH(int, width);
        // The line runs from x = 10 to 90 and is measured at x = 50, far from its ends, so the
        // caps cannot affect the count.
        const QImage image = flatten({line(tool, QPoint(10, 30), QPoint(90, 30))});
        QCOMPARE(image.size(), QSize(100, 60));
        QCOMPARE(covered(image, 50, qRgba(255, 255, 255, 255)), width);
        // Hard edges: every covered pixel has the same colour.
        const QRgb centre = image.pixel(50, 30);
        for (int y = 0; y < 60; ++y)
            QVERIFY(image.pixel(50, y) == centre || image.pixel(50, y) == qRgb(255, 255, 255));
        if (tool == ERASER)
            QCOMPARE(qAlpha(centre), 0);
    }

    void eraser_clears_earlier_strokes_and_undo_restores()
    {
        const Stroke pen = line(PEN, QPoint(50, 0), QPoint(50, 60));
        const Stroke eraser = line(ERASER, QPoint(0, 30), QPoint(100, 30));
        const Stroke after = line(PEN, QPoint(0, 30), QPoint(100, 30), Qt::blue);
        QImage image = flatten({pen, eraser, after});
        // Row 22 lies within the eraser's 20 pixels about y = 30 but outside the 3 pixels of the
        // blue line, so only the erasing shows there.
        QCOMPARE(qAlpha(image.pixel(50, 22)), 0);   // pen and snip cleared alike
        QCOMPARE(image.pixel(50, 30), qRgb(0, 0, 255));  // a later stroke paints over
        QCOMPARE(image.pixel(50, 5), qRgb(255, 0, 0));
        // Index 1 is the eraser. Taking it out of the list is enough, because the image is made
        // anew from the snip and the remaining strokes.
        AnnotationCanvasTestAccess{canvas}.strokes().remove(1);
        image = canvas.get_annotated_image().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.pixel(50, 22), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(20, 22), qRgb(255, 255, 255));
    }

    void highlighter_translucency()
    {
        // One stroke crossing itself lays its colour down once...
        Stroke cross{HIGHLIGHTER, HIGHLIGHTER_COLOR, 3,
                     {QPoint(10, 10), QPoint(90, 50), QPoint(90, 10), QPoint(10, 50)}};
        QImage image = flatten({cross});
        // The diagonals cross at (50, 30), while (20, 15) lies on the first one only. Equal
        // colours mean that the crossing was not painted twice.
        QCOMPARE(image.pixel(50, 30), image.pixel(20, 15));
        QVERIFY(image.pixel(50, 30) != qRgb(255, 255, 255));
        // ...two overlapping strokes darken each other.
        image = flatten({line(HIGHLIGHTER, QPoint(10, 10), QPoint(90, 50)),
                         line(HIGHLIGHTER, QPoint(90, 10), QPoint(10, 50))});
        QVERIFY(QColor(image.pixel(50, 30)).lightness() < QColor(image.pixel(20, 15)).lightness());
    }

    void transparent_snip_stays_transparent()
    {
        QPixmap snip(100, 60);
        snip.fill(Qt::white);
        QBitmap mask(100, 60);
        mask.fill(Qt::color0);
        QPainter p(&mask);
        // In a mask color1 marks opaque pixels, so the left 50 columns of the snip stay and the
        // rest becomes transparent.
        p.fillRect(0, 0, 50, 60, Qt::color1);
        // Painting on the bitmap has to end before it is used as the mask.
        p.end();
        snip.setMask(mask);
        canvas.set_snip(snip);
        AnnotationCanvasTestAccess{canvas}.strokes() = {line(PEN, QPoint(0, 10), QPoint(100, 10))};
        const QImage image = canvas.get_annotated_image().toImage();
        QCOMPARE(qAlpha(image.pixel(80, 40)), 0);     // outside, no stroke
        QCOMPARE(qAlpha(image.pixel(80, 10)), 255);   // a stroke outside stays visible
        QCOMPARE(qAlpha(image.pixel(20, 40)), 255);
    }

    // A snip the size of a screen is flattened on memory of its own (large pages):
    // every row of it is the snip's, and the stroke lies where it was drawn.
    void screen_sized_snip_is_flattened_whole()
    {
        // At 4 bytes a pixel this is 1283 * 817 * 4 = 4,192,844 bytes.
        QImage pattern(1283, 817, QImage::Format_RGB32);  // odd, and over 2 MiB
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                pattern.setPixel(x, y, qRgb(x & 255, y & 255, (x + y) & 255));
        canvas.set_snip(QPixmap::fromImage(pattern));
        AnnotationCanvasTestAccess{canvas}.strokes() = {line(PEN, QPoint(0, 400), QPoint(1282, 400))};
        // The expected image is painted here independently, in the same format as the result,
        // since images of different formats do not compare equal.
        QImage expected = pattern.convertToFormat(QImage::Format_ARGB32);
        QPainter p(&expected);
        // Pen width, caps and joins must match what the canvas uses for its pen, because every
        // pixel is compared.
        p.setPen(QPen(Qt::red, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPoint(0, 400), QPoint(1282, 400));
        p.end();
        const QImage image = canvas.get_annotated_image().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image, expected);
    }

    void stroke_in_progress_left_out()
    {
        // Called for its effect on the canvas, a white snip and no strokes; the image is not
        // needed.
        flatten({});
        AnnotationCanvasTestAccess{canvas}.current_stroke() = line(PEN, QPoint(0, 30), QPoint(100, 30));
        const QImage image = canvas.get_annotated_image().toImage();
        QCOMPARE(image.pixel(50, 30), qRgb(255, 255, 255));
        // Without a snip there is nothing to flatten, and the result is a null pixmap.
        AnnotationCanvasTestAccess{canvas}.current_stroke().reset();
        canvas.set_snip(QPixmap());
        QVERIFY(canvas.get_annotated_image().isNull());
    }
};

QTEST_MAIN(TestFlatten)
#include "tst_flatten.moc"
