// What a careless user or a broken machine produces: many captures, huge strokes,
// long undo runs. Nothing may crash and nothing may claim success it did not have.
#include "support/snipped_window.h"
#include "widgets/toolbar_row.h"
#include "support/widget_events.h"
#include "widgets/flat_controls.h"

#include <QtTest>

class TestReliability : public QObject {
    Q_OBJECT
private slots:
    // A capture that came through closes the notice that the desktop did not answer.
    void a_snip_withdraws_the_unanswered_notice()
    {
        SnippedWindow s;
        QCOMPARE(s.fake.desktop.withdrawn, QStringList{QStringLiteral("Captura")});
    }

    void fifty_captures_in_a_row()
    {
        FakeDesktopScope fake;
        fake.desktop.picture = QPixmap::fromImage(test_pattern(800, 600));
        MainWindow window;
        MainWindowTestAccess in{window};
        window.show();
        for (int i = 0; i < 50; ++i) {
            window._do_capture();
            SnipOverlay* overlay = in.overlay();
            const QPoint from(10 + i, 20 + i), to(200 + 2 * i, 150 + i);
            send_drag(overlay, {from, to});
            QCOMPARE(in.current_snip()->size(), QSize(to.x() - from.x(), to.y() - from.y()));
        }
        // Every earlier overlay was destroyed when the next one took its place.
        int overlays = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            overlays += qobject_cast<SnipOverlay*>(w) != nullptr;
        QCOMPARE(overlays, 1);
    }

    void stroke_of_a_hundred_thousand_points()
    {
        AnnotationCanvas canvas;
        canvas.resize(600, 400);
        QPixmap snip(300, 200);
        snip.fill(Qt::white);
        canvas.set_snip(snip);
        Stroke stroke{AnnotationCanvas::TOOL_HIGHLIGHTER, HIGHLIGHTER_COLOR, 3, {}};
        stroke.points.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            stroke.points.append(QPoint(i % 300, (i / 300) % 200));
        AnnotationCanvasTestAccess{canvas}.add_stroke(stroke);
        QVERIFY(!canvas.grab().isNull());
        const QImage flat = canvas.get_annotated_image().toImage();
        QCOMPARE(flat.size(), QSize(300, 200));
        QVERIFY(flat.pixel(150, 100) != qRgb(255, 255, 255));
    }

    void thousand_strokes_then_undo_all()
    {
        SnippedWindow s(QSize(200, 100), Qt::white, QPoint(0, 0), QPoint(0, 99));
        for (int i = 1; i < 1000; ++i)
            s.in.canvas_state().add_stroke(
                {AnnotationCanvas::TOOL_PEN, Qt::red, 3, {QPoint(i % 200, 0), QPoint(i % 200, 99)}});
        QVERIFY(s.in.toolbar().btn_undo->isEnabled());
        for (int i = 0; i < 1000; ++i)
            s.window._undo();
        QCOMPARE(s.strokes(), 0);
        QVERIFY(!s.in.toolbar().btn_undo->isEnabled() && !s.in.toolbar().btn_clear->isEnabled());
        s.window._undo();  // one more does nothing
        QCOMPARE(s.in.canvas().get_annotated_image().toImage().pixel(50, 50), qRgb(255, 255, 255));
    }

    void selection_outside_the_picture_gives_no_snip()
    {
        // A cut that misses the picture entirely must not hand over the whole screen.
        FakeDesktopScope fake;
        fake.desktop.picture = QPixmap::fromImage(test_pattern(800, 600));
        SnipOverlay overlay(SnipOverlay::WINDOW_SNIP);
        QSignalSpy spy(&overlay, &SnipOverlay::snip_taken);
        overlay.start();
        SnipOverlayTestAccess{overlay}.highlighted_cell() = QRect(900, 700, 300, 200);
        QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(spy.count(), 0);
        QVERIFY(!overlay.isVisible());
    }
};

QTEST_MAIN(TestReliability)
#include "tst_reliability.moc"
