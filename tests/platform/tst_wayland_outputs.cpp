// Which scale a screen really has on Wayland, from the outputs the desktop lists.
#include "platform/wayland_outputs.h"

#include <QtTest>

// QTest stores its columns by metatype, so the vector needs one to pass through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(QVector<WaylandOutput>)

class TestWaylandOutputs : public QObject {
    Q_OBJECT
private slots:
    void pixel_ratio_data()
    {
        QTest::addColumn<QVector<WaylandOutput>>("outputs");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<qreal>("ratio");
        // sway names its outputs and gives each the position 0,0.
        const QVector<WaylandOutput> sway = {{"HEADLESS-1", {0, 0}, {1920, 1080}},
                                             {"HEADLESS-2", {0, 0}, {1280, 720}}};
        // Both outputs sit at 0,0, so only the name picks the first: 1920 / 1280 and 1080 / 720
        // both give 1.5.
        QTest::newRow("1.5, found by name") << sway << "HEADLESS-1" << QPoint(0, 0) << QSize(1280, 720) << 1.5;
        // No listed output is at 1280,0, yet the name alone is enough to find the second.
        QTest::newRow("1, found by name") << sway << "HEADLESS-2" << QPoint(1280, 0) << QSize(1280, 720) << 1.0;
        QTest::newRow("1.25") << QVector<WaylandOutput>{{"eDP-1", {0, 0}, {2560, 1600}}} << "eDP-1"
                              << QPoint(0, 0) << QSize(2048, 1280) << 1.25;
        QTest::newRow("a shared position tells nothing: Qt's own")
            << sway << "" << QPoint(0, 0) << QSize(1280, 720) << 2.0;
        // Here the positions differ, so 0,0 picks the first output: 3840 / 2560 = 2160 / 1440 =
        // 1.5.
        const QVector<WaylandOutput> unnamed = {{"", {0, 0}, {3840, 2160}}, {"", {2560, 0}, {1920, 1080}}};
        QTest::newRow("no names: the one output there") << unnamed << "" << QPoint(0, 0) << QSize(2560, 1440) << 1.5;
        QTest::newRow("turned: its mode given upright")
            << QVector<WaylandOutput>{{"DP-1", {0, 0}, {1080, 1920}}} << "DP-1" << QPoint(0, 0) << QSize(720, 1280) << 1.5;
        // The name matches, but 1920 / 1280 is 1.5 while 1200 / 720 is about 1.67, so the output
        // is rejected.
        QTest::newRow("sides that disagree: not its output")
            << QVector<WaylandOutput>{{"DP-1", {0, 0}, {1920, 1200}}} << "DP-1" << QPoint(0, 0) << QSize(1280, 720) << 2.0;
        QTest::newRow("no outputs (X11)") << QVector<WaylandOutput>() << "DP-1" << QPoint(0, 0) << QSize(1280, 720) << 2.0;
    }
    void pixel_ratio()
    {
        QFETCH(QVector<WaylandOutput>, outputs);
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QFETCH(QSize, logical);
        QFETCH(qreal, ratio);
        // The last argument is the ratio to fall back on; rows that expect 2.0 are those where no
        // output could be matched.
        QCOMPARE(output_pixel_ratio(outputs, name, position, logical, 2.0), ratio);
    }
};


QTEST_GUILESS_MAIN(TestWaylandOutputs)
#include "tst_wayland_outputs.moc"
