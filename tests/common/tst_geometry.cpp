/*
 * Checks that a screen rectangle becomes device pixels by scaling its width and height alone, with
 * the top-left corner left where it was.
 */
#include "common/geometry.h"

#include <QtTest>

class TestGeometry : public QObject {
    Q_OBJECT
private slots:
    // Qt 5 keeps a screen's top-left in device pixels: only the size is scaled.
    void screen_in_device_pixels_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<QRect>("device");
        QTest::newRow("one screen at 1.5") << QRect(0, 0, 1280, 720) << 1.5 << QRect(0, 0, 1920, 1080);
        // The left edge stays at 1920 instead of doubling to 3840, while 1920 x 1080 grows to 3840
        // x 2160.
        QTest::newRow("4K at 2x right of a 1080p screen")
            << QRect(1920, 0, 1920, 1080) << 2.0 << QRect(1920, 0, 3840, 2160);
        QTest::newRow("1080p at 1x right of a 4K screen")
            << QRect(3840, 0, 1920, 1080) << 1.0 << QRect(3840, 0, 1920, 1080);
    }
    void screen_in_device_pixels()
    {
        QFETCH(QRect, geometry);
        QFETCH(qreal, dpr);
        QFETCH(QRect, device);
        QCOMPARE(device_rect_of_screen(geometry, dpr), device);
    }
};

QTEST_MAIN(TestGeometry)
#include "tst_geometry.moc"
