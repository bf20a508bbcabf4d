// Framing a snip anew on the picture it was cut from: the frame's geometry, and the
// canvas's handles, keys, Enter and Esc.
#include "annotation/annotation_canvas.h"
#include "annotation/canvas_geometry.h"
#include "support/test_access.h"
#include "support/widget_events.h"

#include <QtTest>

namespace {

// 300 x 200, every pixel its own.
QImage picture()
{
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            image.setPixel(x, y, qRgb(x & 255, y, (x >> 8) * 80));
    return image;
}

// A canvas showing the snip at (100, 60), 100 x 80, of that picture, being re-framed.
struct Reframed {
    AnnotationCanvas canvas;
    const QRect first{100, 60, 100, 80};
    Reframed()
    {
        canvas.resize(600, 400);
        canvas.set_snip(QPixmap::fromImage(picture().copy(first)),
                        Surroundings(QPixmap::fromImage(picture()), first));
        canvas.show();
        QVERIFY(canvas.start_reframing());
    }
    // Where a picture point shows on the canvas while re-framing.
    QPoint at(const QPoint& p) const
    {
        const QRect view = reframe_view(first, QSize(300, 200));
        const Fit fit = *fit_snip(view.size(), canvas.size());
        return (QPointF(fit.rect.topLeft()) + QPointF(p - view.topLeft()) * fit.scale).toPoint();
    }
};

}  // namespace

class TestReframe : public QObject {
    Q_OBJECT
private slots:
    void frame_geometry_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QRect>("expected");
        const QRect within(0, 0, 300, 200);
        QTest::newRow("left side out") << 7 << QPoint(-40, 9) << QRect(60, 60, 140, 80);
        QTest::newRow("top left corner in") << 0 << QPoint(10, 5) << QRect(110, 65, 90, 75);
        QTest::newRow("bottom right, past the picture") << 4 << QPoint(500, 500) << QRect(100, 60, 200, 140);
        QTest::newRow("right side past the left") << 3 << QPoint(-500, 0) << QRect(100, 60, 1, 80);
        QTest::newRow("top side only") << 1 << QPoint(33, -100) << QRect(100, 0, 100, 140);
    }
    void frame_geometry()
    {
        QFETCH(int, handle);
        QFETCH(QPoint, by);
        QFETCH(QRect, expected);
        QCOMPARE(frame_dragged(QRect(100, 60, 100, 80), handle, by, QRect(0, 0, 300, 200)), expected);
    }

    void sides_and_view()
    {
        const QRect frame(100, 60, 100, 80), within(0, 0, 300, 200);
        QCOMPARE(frame_side_moved(frame, 2, -3, within), QRect(100, 60, 97, 80));
        QCOMPARE(frame_side_moved(frame, 1, -70, within), QRect(100, 0, 100, 140));
        QCOMPARE(nearest_side(QRectF(frame), QPointF(198, 100)), 2);
        QCOMPARE(nearest_side(QRectF(frame), QPointF(150, 61)), 1);
        QCOMPARE(reframe_view(frame, QSize(300, 200)), QRect(36, 0, 228, 200));
        QCOMPARE(frame_handles(frame).size(), 8);
        QCOMPARE(frame_handles(frame)[4], QPoint(200, 140));
    }

    // A drag outward on the left side and three steps inward of the right one with
    // the keys: Enter makes it the snip, the picture's own pixels, with the marks on
    // the same pixels of the picture; undo gives the first frame back.
    void drag_and_keys_then_enter()
    {
        Reframed r;
        AnnotationCanvasTestAccess{r.canvas}.add_stroke({Tool::Number, Qt::red, 3, {QPoint(10, 10)}, 1});
        send_drag(&r.canvas, {r.at({100, 100}), r.at({80, 100}), r.at({60, 100})});
        QVERIFY(r.canvas.is_reframing());
        const QRect dragged = *r.canvas.reframing_frame();
        QVERIFY2(std::abs(dragged.left() - 60) <= 1, qPrintable(QString::number(dragged.left())));
        QCOMPARE(dragged.right(), r.first.right());
        send_mouse(&r.canvas, QEvent::MouseMove, r.at({199, 100}));  // the right side, for the keys
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(&r.canvas, Qt::Key_Left);
        QTest::keyClick(&r.canvas, Qt::Key_Left, Qt::ShiftModifier);
        const QRect frame = *r.canvas.reframing_frame();
        QCOMPARE(frame.width(), dragged.width() - 13);
        QTest::keyClick(&r.canvas, Qt::Key_Return);
        QVERIFY(!r.canvas.is_reframing());
        QCOMPARE(r.canvas.snip()->toImage(), picture().copy(frame));
        QCOMPARE(r.canvas.document().marks()[0].points[0], QPoint(10 + 100 - frame.left(), 10));
        r.canvas.undo_last();
        QCOMPARE(r.canvas.snip()->toImage(), picture().copy(r.first));
        QCOMPARE(r.canvas.document().marks()[0].points[0], QPoint(10, 10));
        r.canvas.redo_last();
        QCOMPARE(r.canvas.snip()->size(), frame.size());
    }

    // Esc, and Enter on an unchanged frame, leave the snip and its history alone.
    void esc_and_an_unchanged_frame()
    {
        Reframed r;
        send_drag(&r.canvas, {r.at({100, 100}), r.at({60, 100})});
        QTest::keyClick(&r.canvas, Qt::Key_Escape);
        QVERIFY(!r.canvas.is_reframing());
        QCOMPARE(r.canvas.snip()->size(), r.first.size());
        QVERIFY(r.canvas.start_reframing());
        QVERIFY(!r.canvas.apply_reframing());
        QVERIFY(!r.canvas.can_undo());
    }

    // A snip with no picture round it (free-form, whole screen) is its own: a drag
    // outward stops at its edge, inward crops.
    void own_snip_crops_only()
    {
        AnnotationCanvas canvas;
        canvas.resize(600, 400);
        canvas.set_snip(QPixmap::fromImage(picture().copy(0, 0, 100, 80)));
        canvas.show();
        QVERIFY(canvas.start_reframing());
        QCOMPARE(*canvas.reframing_frame(), QRect(0, 0, 100, 80));
        const Fit fit = *fit_snip(QSize(100, 80), canvas.size());
        const auto at = [&](int x, int y) { return (QPointF(fit.rect.topLeft()) + QPointF(x, y) * fit.scale).toPoint(); };
        send_drag(&canvas, {at(0, 40), at(-30, 40)});
        QCOMPARE(canvas.reframing_frame()->left(), 0);
        send_drag(&canvas, {at(100, 40), at(70, 40)});
        QVERIFY(canvas.apply_reframing());
        QCOMPARE(canvas.snip()->width(), 70);
    }
};

QTEST_MAIN(TestReframe)
#include "tst_reframe.moc"
