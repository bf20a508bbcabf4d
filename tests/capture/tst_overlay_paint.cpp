// What the overlay shows after a run of pointer events, painted piecemeal from its
// caches, must be exactly what one frame painted from scratch shows.
#include "capture/snip_overlay.h"
#include "support/fake_desktop.h"
#include "support/widget_events.h"

#include <QScreen>
#include <QtTest>
#include <random>

namespace {

// The same state painted in one go, without caches.
QImage painted_from_scratch(const SnipOverlay& live)
{
    SnipOverlay::cached_painting = false;
    SnipOverlay fresh(live.mode);
    fresh._screen_pixmap = live._screen_pixmap;
    fresh._start_point = live._start_point;
    fresh._end_point = live._end_point;
    fresh._drawing = live._drawing;
    fresh._freeform_path = live._freeform_path;
    fresh._highlighted_window_rect = live._highlighted_window_rect;
    fresh.setGeometry(live.geometry());
    fresh.show();
    if (!QTest::qWaitForWindowExposed(&fresh))
        qWarning("the fresh overlay was never exposed");
    const QImage image = on_screen(&fresh);
    SnipOverlay::cached_painting = true;
    return image;
}
}  // namespace

class TestOverlayPaint : public QObject {
    Q_OBJECT
private slots:
    void cached_frames_equal_fresh_frames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("rectangle") << SnipOverlay::RECTANGULAR;
        QTest::newRow("free form") << SnipOverlay::FREEFORM;
        QTest::newRow("window grid") << SnipOverlay::WINDOW_SNIP;
    }
    void cached_frames_equal_fresh_frames()
    {
        QFETCH(int, mode);
        FakeDesktopScope fake;
        fake.desktop.picture =
            QPixmap::fromImage(test_pattern(800, 600).convertToFormat(QImage::Format_RGB32));
        SnipOverlay overlay(mode);
        overlay.start();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        {
                const QImage shown = on_screen(&overlay), fresh = painted_from_scratch(overlay);
                QVERIFY2(shown == fresh, qPrintable(frame_difference(shown, fresh)));
            }

        // A wandering drag: growing, shrinking, crossing its start, the label flipping
        // at the top, leaving the screen.
        std::mt19937 random(11);
        std::uniform_int_distribution<int> step(-60, 60);
        QPoint p(400, 60);
        if (mode != SnipOverlay::WINDOW_SNIP)
            send_mouse(&overlay, QEvent::MouseButtonPress, p);
        for (int i = 1; i <= 120; ++i) {
            p += QPoint(step(random), step(random));
            p.setX(qBound(-30, p.x(), 830));
            p.setY(qBound(-30, p.y(), 630));
            send_mouse(&overlay, QEvent::MouseMove, p);
            if (qEnvironmentVariableIsSet("VELQUIN_EVERY_FRAME") || i % 20 == 0 || i < 4) {
                {
                const QImage shown = on_screen(&overlay), fresh = painted_from_scratch(overlay);
                QVERIFY2(shown == fresh, qPrintable(frame_difference(shown, fresh)));
            }
            } else {
                QCoreApplication::processEvents();
            }
        }
    }
};

QTEST_MAIN(TestOverlayPaint)
#include "tst_overlay_paint.moc"
