// What the overlay shows after a run of pointer events, painted piecemeal from its
// caches, must be exactly what one frame painted from scratch shows.
#include "capture/snip_overlay.h"
#include "support/fake_desktop.h"
#include "support/test_access.h"
#include "support/widget_events.h"

#include <QScreen>
#include <QtTest>
#include <random>

namespace {

// The same state painted in one go, without caches.
QImage painted_from_scratch(const SnipOverlay& live)
{
    SnipOverlay fresh(live.snip_mode());
    fresh.set_cached_painting(false);
    SnipOverlayTestAccess::copy_state(live, fresh);
    fresh.setGeometry(live.geometry());
    fresh.show();
    if (!QTest::qWaitForWindowExposed(&fresh))
        qWarning("the fresh overlay was never exposed");
    return on_screen(&fresh);
}
}  // namespace

class TestOverlayPaint : public QObject {
    Q_OBJECT
private slots:
    void cached_frames_equal_fresh_frames_data()
    {
        QTest::addColumn<SnipMode>("mode");
        QTest::newRow("rectangle") << SnipOverlay::RECTANGULAR;
        QTest::newRow("free form") << SnipOverlay::FREEFORM;
        QTest::newRow("window grid") << SnipOverlay::WINDOW_SNIP;
    }
    void cached_frames_equal_fresh_frames()
    {
        QFETCH(SnipMode, mode);
        FakeDesktopScope fake;
        fake.desktop.picture =
            QPixmap::fromImage(test_pattern(800, 600).convertToFormat(QImage::Format_RGB32));
        SnipOverlay overlay(mode);
        overlay.start();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        QVERIFY_SAME_FRAME(on_screen(&overlay), painted_from_scratch(overlay));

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
                QVERIFY_SAME_FRAME(on_screen(&overlay), painted_from_scratch(overlay));
            } else {
                QCoreApplication::processEvents();
            }
        }
    }
};

QTEST_MAIN(TestOverlayPaint)
#include "tst_overlay_paint.moc"
