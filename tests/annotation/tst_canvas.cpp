#include "annotation/annotation_canvas.h"
#include "annotation/canvas_geometry.h"
#include "common/theme.h"
#include "widgets/toolbar_row.h"

#include <QSignalSpy>
#include "support/test_access.h"
#include "support/widget_events.h"

#include <QPainter>
#include <QtTest>

namespace {

QPixmap solid(int w, int h, QColor color = Qt::white)
{
    QPixmap p(w, h);
    p.fill(color);
    return p;
}
}  // namespace

class TestCanvas : public QObject {
    Q_OBJECT
private slots:
    void fit_data()
    {
        QTest::addColumn<QSize>("snip");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<double>("scale");
        // The smaller ratio wins, here 600 / 200 = 3 against 450 / 100 = 4.5, and the unused
        // height is split evenly: (450 - 300) / 2 = 75.
        QTest::newRow("enlarged 3x") << QSize(200, 100) << QSize(600, 450) << QRect(0, 75, 600, 300)
                                     << 3.0;
        QTest::newRow("333x101") << QSize(333, 101) << QSize(548, 290) << QRect(0, 62, 548, 166)
                                 << 548.0 / 333;
        // Sizes are cut, not rounded: 17 * 290 / 9 is 547.8 and gives 547. The one column left
        // over halves to an x of 0.
        QTest::newRow("17x9 truncates") << QSize(17, 9) << QSize(548, 290) << QRect(0, 0, 547, 290)
                                        << 290.0 / 9;
        // 45 * 548 / 900 is 27.4, cut to 27, and the offset (290 - 27) / 2 = 131.5 is cut to 131.
        QTest::newRow("900x45") << QSize(900, 45) << QSize(548, 290) << QRect(0, 131, 548, 27)
                                << 548.0 / 900;
    }
    void fit()
    {
        QFETCH(QSize, snip);
        QFETCH(QSize, canvas);
        QFETCH(QRect, rect);
        QFETCH(double, scale);
        const auto result = fit_snip(snip, canvas);
        QVERIFY(result);
        QCOMPARE(result->rect, rect);
        QCOMPARE(result->scale, scale);
        // A zero width on either side leaves no usable scale, so the result must be empty, and a
        // caller has to test it before use.
        QVERIFY(!fit_snip(snip, QSize(0, 290)));
        QVERIFY(!fit_snip(QSize(0, 5), canvas));
    }

    void inverse_mapping_data()
    {
        QTest::addColumn<QSize>("snip");
        QTest::addColumn<QPoint>("canvas_pos");
        QTest::addColumn<QPoint>("image");
        // The 40x30 snip is shown at scale 290 / 30 = 9.67, 386 pixels wide from x = 81. Position
        // 80 is therefore -1 / 9.67 = -0.1, which truncates toward zero to column 0 and not to -1.
        QTest::newRow("margin just left maps to 0") << QSize(40, 30) << QPoint(80, 0) << QPoint(0, 0);
        // Positions outside the snip are not clamped: (71 - 81) / 9.67 = -1.03 gives column -1.
        QTest::newRow("a whole pixel out") << QSize(40, 30) << QPoint(71, -10) << QPoint(-1, -1);
        QTest::newRow("one pixel in") << QSize(40, 30) << QPoint(91, 0) << QPoint(1, 0);
        // At scale 0.609 the last canvas column maps to 547 / 0.609 = 898.4, so column 898 and not
        // 899. The row is (140 - 131) / 0.609 = 14.8, cut to 14.
        QTest::newRow("900x45 last column") << QSize(900, 45) << QPoint(547, 140) << QPoint(898, 14);
    }
    void inverse_mapping()
    {
        QFETCH(QSize, snip);
        QFETCH(QPoint, canvas_pos);
        QFETCH(QPoint, image);
        QCOMPARE(*canvas_to_image(canvas_pos, snip, QSize(548, 290)), image);
    }

    void stroke_capture()
    {
        AnnotationCanvas canvas;
        AnnotationCanvasTestAccess in{canvas};
        canvas.resize(600, 450);
        // The snip is shown at scale 3 from (0, 75), so canvas position (60, 105) is image point
        // (20, 10).
        canvas.set_snip(solid(200, 100));
        QSignalSpy changed(&canvas, &AnnotationCanvas::annotation_changed);

        // No tool: nothing starts.
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(30, 90));
        QVERIFY(!in.drawing());

        canvas.set_tool(AnnotationCanvas::TOOL_PEN);
        QCOMPARE(canvas.cursor().shape(), Qt::CrossCursor);
        // A click without a move records nothing but still reports a change.
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(30, 90));
        send_mouse(&canvas, QEvent::MouseButtonRelease, QPoint(30, 90));
        QCOMPARE(in.strokes().size(), 0);
        QCOMPARE(changed.count(), 1);

        // The right button neither starts nor ends a stroke.
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(30, 90), Qt::RightButton);
        QVERIFY(!in.drawing());
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(0, 75));
        send_mouse(&canvas, QEvent::MouseMove, QPoint(60, 105));
        send_mouse(&canvas, QEvent::MouseButtonRelease, QPoint(60, 105), Qt::RightButton);
        QVERIFY(in.drawing());

        // Escape-like tool change and undo during a stroke leave it going.
        canvas.set_tool(AnnotationCanvas::TOOL_NONE);
        // The stroke under way is not in the list yet, so undo finds nothing to take back and
        // emits nothing.
        canvas.undo_last();
        send_mouse(&canvas, QEvent::MouseMove, QPoint(60, 105));  // repeated points are kept
        send_mouse(&canvas, QEvent::MouseButtonRelease, QPoint(60, 105));
        QCOMPARE(in.strokes().size(), 1);
        const Stroke& stroke = in.strokes()[0];
        QCOMPARE(stroke.tool, AnnotationCanvas::TOOL_PEN);
        QCOMPARE(stroke.width, 3);
        // The press gives the first point and each move one more; the releases add none.
        QCOMPARE(stroke.points, (QVector<QPoint>{{0, 0}, {20, 10}, {20, 10}}));
        // One signal came from the click above and one from this release.
        QCOMPARE(changed.count(), 2);

        // set_snip during a stroke drops it silently.
        canvas.set_tool(AnnotationCanvas::TOOL_HIGHLIGHTER);
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(30, 90));
        send_mouse(&canvas, QEvent::MouseMove, QPoint(90, 120));
        QCOMPARE(in.current_stroke()->color, HIGHLIGHTER_COLOR);
        canvas.set_snip(solid(200, 100));
        send_mouse(&canvas, QEvent::MouseMove, QPoint(100, 130));
        send_mouse(&canvas, QEvent::MouseButtonRelease, QPoint(100, 130));
        // The finished pen stroke went with the old snip too, and neither the new snip nor the
        // late release emitted a signal.
        QCOMPARE(in.strokes().size(), 0);
        QCOMPARE(changed.count(), 2);
    }

    void undo_and_clear_signals()
    {
        AnnotationCanvas canvas;
        AnnotationCanvasTestAccess in{canvas};
        QSignalSpy changed(&canvas, &AnnotationCanvas::annotation_changed);
        // Undo on an empty list is silent, whereas clearing emits even when there was nothing to
        // clear.
        canvas.undo_last();
        QCOMPARE(changed.count(), 0);
        canvas.clear_annotations();
        QCOMPARE(changed.count(), 1);
        // Appending through the test access emits nothing, so the second signal can only come from
        // undo_last.
        in.strokes().append({AnnotationCanvas::TOOL_PEN, Qt::red, 3, {{0, 0}, {1, 1}}});
        canvas.undo_last();
        QCOMPARE(changed.count(), 2);
        QVERIFY(in.strokes().isEmpty());
    }

    void pen_colour_is_fixed_at_stroke_start()
    {
        AnnotationCanvas canvas;
        AnnotationCanvasTestAccess in{canvas};
        canvas.resize(200, 100);
        canvas.set_snip(solid(200, 100));
        canvas.set_tool(AnnotationCanvas::TOOL_PEN);
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(10, 10));
        canvas.set_pen_color(Qt::green);
        send_mouse(&canvas, QEvent::MouseMove, QPoint(50, 50));
        send_mouse(&canvas, QEvent::MouseButtonRelease, QPoint(50, 50));
        // The colour is fixed at the press, so the green set before the move must not reach this
        // stroke. The expected value also relies on a new canvas starting with PEN_COLOR.
        QCOMPARE(in.strokes()[0].color, PEN_COLOR);
    }

    void null_snip_shows_placeholder()
    {
        AnnotationCanvas canvas;
        AnnotationCanvasTestAccess in{canvas};
        canvas.resize(300, 200);
        canvas.set_snip(QPixmap());
        canvas.set_tool(AnnotationCanvas::TOOL_PEN);
        send_mouse(&canvas, QEvent::MouseButtonPress, QPoint(150, 100));
        QVERIFY(!in.drawing());
        QVERIFY(canvas.get_annotated_image().isNull());
        const QImage shown = canvas.grab().toImage();
        int frame = 0;  // the dashed frame runs down the inset's left edge
        for (int y = 20; y < 180; ++y)
            frame += QColor(shown.pixel(20, y)).lightness() < 200;
        // Of the 160 rows sampled only more than 40 need to be dark, because the gaps between the
        // dashes stay light.
        QVERIFY(frame > 40);
    }

    void strokes_scale_with_the_snip()
    {
        // 20x15 snip in 600x450: scale 30, so a 3-px pen is 90 canvas pixels wide.
        AnnotationCanvas canvas;
        AnnotationCanvasTestAccess in{canvas};
        canvas.resize(600, 450);
        canvas.set_snip(solid(20, 15));
        in.strokes().append(
            {AnnotationCanvas::TOOL_PEN, Qt::black, 3, {QPoint(0, 7), QPoint(20, 7)}});
        const QImage shown = canvas.grab().toImage();
        int dark = 0;
        for (int y = 0; y < 450; ++y)
            dark += QColor(shown.pixel(300, y)).lightness() < 128;
        // The line lies at canvas row 7 * 30 = 210 and covers roughly rows 165 to 255, so its full
        // width fits in the column. One pixel of slack allows for rounding.
        QVERIFY2(qAbs(dark - 90) <= 1, qPrintable(QString::number(dark)));
    }

    // What the canvas shows is what the outputs hold: a cleared pixel (an eraser's
    // track, a free-form snip's outside) on the checkerboard, never black; a mark
    // cut at the picture's edge, never drawn over the margin.
    void shows_what_is_sent_data()
    {
        QTest::addColumn<QString>("case_name");
        QTest::newRow("eraser track") << "eraser";
        QTest::newRow("transparent outside") << "outside";
        QTest::newRow("stroke into the margin") << "margin";
    }
    void shows_what_is_sent()
    {
        QFETCH(QString, case_name);
        QWidget host;  // an opaque surface like the main window's
        host.resize(600, 450);
        auto* canvas = new AnnotationCanvas(&host);
        canvas->resize(600, 450);  // a 200 x 100 snip: scale 3 at (0, 75)
        QImage snip(200, 100, QImage::Format_ARGB32_Premultiplied);
        snip.fill(Qt::yellow);
        if (case_name == "outside")
            snip.fill(Qt::transparent);
        canvas->set_snip(QPixmap::fromImage(snip));
        if (case_name == "eraser")
            AnnotationCanvasTestAccess{*canvas}.strokes().append(
                {AnnotationCanvas::TOOL_ERASER, QColor(0, 0, 0, 0), 20, {QPoint(0, 50), QPoint(200, 50)}});
        if (case_name == "margin")
            AnnotationCanvasTestAccess{*canvas}.strokes().append(
                {AnnotationCanvas::TOOL_PEN, Qt::red, 3, {QPoint(100, -40), QPoint(100, 50)}});
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage shown = host.grab().toImage();
        const QRgb light = QColor(CHECKER_LIGHT).rgb(), dark = QColor(CHECKER_DARK).rgb();
        if (case_name == "margin") {
            QCOMPARE(shown.pixel(300, 40), QColor(CREAM_CANVAS).rgb());
            QCOMPARE(shown.pixel(300, 200), QColor(Qt::red).rgb());
            return;
        }
        QSet<QRgb> seen;  // along the track (the whole picture, for the outside)
        for (int x = 0; x < 600; ++x)
            seen.insert(shown.pixel(x, 75 + 150));
        QCOMPARE(seen, (QSet<QRgb>{light, dark}));
        if (case_name == "eraser")
            QCOMPARE(shown.pixel(100, 90), QColor(Qt::yellow).rgb());
    }

    // Ctrl+wheel zooms a step a notch, also when a touchpad turns it in parts; the
    // plain wheel leaves a fitted snip alone.
    void ctrl_wheel_zooms()
    {
        AnnotationCanvas canvas;
        canvas.resize(600, 450);
        canvas.set_snip(solid(200, 100));
        auto turn = [&](int delta, Qt::KeyboardModifiers keys) {
            QWheelEvent wheel(QPointF(300, 200), QPointF(300, 200), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(&canvas, &wheel);
        };
        turn(120, Qt::NoModifier);
        QVERIFY(!canvas.zoom_percent());
        turn(120, Qt::ControlModifier);
        const int one = *canvas.zoom_percent();
        QCOMPARE(one, int(std::lround(300 * 1.25 * canvas.devicePixelRatioF())));
        for (int i = 0; i < 3; ++i)
            turn(40, Qt::ControlModifier);
        QCOMPARE(*canvas.zoom_percent(), int(std::lround(one * 1.25)));
    }

    // A press beside the picture places no mark with any tool that places one, and a
    // step placed there would not count: the first step on the picture is 1.
    void press_beside_the_snip_places_nothing_data()
    {
        QTest::addColumn<Tool>("tool");
        for (Tool tool : {Tool::Arrow, Tool::Rectangle, Tool::Cover, Tool::Number, Tool::Text})
            QTest::newRow(qPrintable(tool_label(tool))) << tool;
    }
    void press_beside_the_snip_places_nothing()
    {
        QFETCH(Tool, tool);
        AnnotationCanvas canvas;
        AnnotationCanvasTestAccess in{canvas};
        canvas.resize(600, 450);
        canvas.set_snip(solid(200, 100));
        canvas.set_tool(tool);
        send_drag(&canvas, {QPoint(300, 30), QPoint(350, 120), QPoint(400, 200)});
        canvas.end_typing();
        QVERIFY(in.strokes().isEmpty());
        QVERIFY(!canvas.can_undo());
        canvas.set_tool(Tool::Number);
        send_drag(&canvas, {QPoint(300, 200), QPoint(300, 200)});
        QCOMPARE(in.strokes().size(), 1);
        QCOMPARE(in.strokes()[0].number, 1);
    }

    // On screen a cover hides every trace of what it covers: the smoothly scaled
    // picture must not blend the covered pixels into the canvas pixels round it.
    void cover_hides_on_screen_data()
    {
        QTest::addColumn<QSize>("snip");
        QTest::addColumn<QSize>("canvas_size");
        QTest::newRow("scale 1.015") << QSize(591, 400) << QSize(600, 406);
        QTest::newRow("reduced, 4K") << QSize(3840, 2160) << QSize(1300, 731);
        QTest::newRow("enlarged 3x") << QSize(200, 100) << QSize(600, 300);
    }
    void cover_hides_on_screen()
    {
        QFETCH(QSize, snip);
        QFETCH(QSize, canvas_size);
        AnnotationCanvas canvas;
        canvas.resize(canvas_size);
        QImage picture(snip, QImage::Format_RGB32);
        picture.fill(Qt::white);
        const QRect secret(snip.width() / 3 + 1, snip.height() / 3 + 1, snip.width() / 4, snip.height() / 4);
        picture.fill(Qt::white);
        QPainter(&picture).fillRect(secret, Qt::red);
        canvas.set_snip(QPixmap::fromImage(picture));
        AnnotationCanvasTestAccess{canvas}.strokes().append(
            {Tool::Cover, COVER_COLOR, 0, {secret.topLeft(), secret.bottomRight()}});
        QCOMPARE(QColor::fromRgb(canvas.get_annotated_image().toImage().pixel(secret.center())), QColor(Qt::black));
        const QImage shown = canvas.grab().toImage();
        int tinted = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixel(x, y);
                tinted += c.red() > c.green() + 8;
            }
        QCOMPARE(tinted, 0);
    }
};

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
