// The programs' windows as a desktop tells them: sway's window tree read, and the
// topmost window under a point.
#include "platform/program_windows.h"

#include <QtTest>

class TestProgramWindows : public QObject {
    Q_OBJECT
private slots:
    // Visible views only, not this program's own, tiled ones first and floating ones
    // over them; outputs, workspaces and split containers are no windows.
    void sway_tree()
    {
        const QByteArray tree = R"({"type": "root", "rect": {"x": 0, "y": 0, "width": 3200, "height": 1080},
          "nodes": [{"type": "output", "name": "HEADLESS-1", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
            "nodes": [{"type": "workspace", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
              "nodes": [{"type": "con", "layout": "splith", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
                "nodes": [
                  {"type": "con", "pid": 41, "app_id": "foot", "visible": true,
                   "rect": {"x": 0, "y": 0, "width": 960, "height": 1080}, "nodes": []},
                  {"type": "con", "pid": 42, "app_id": null, "window_properties": {"class": "XMessage"}, "visible": true,
                   "rect": {"x": 960, "y": 0, "width": 960, "height": 1080}, "nodes": []}]}],
              "floating_nodes": [{"type": "floating_con", "pid": 43, "app_id": "pavucontrol", "visible": true,
                "rect": {"x": 300, "y": 200, "width": 500, "height": 400}, "nodes": []},
                {"type": "floating_con", "pid": 7, "app_id": "velquin", "visible": true,
                "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}, "nodes": []}]},
             {"type": "workspace", "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080},
              "nodes": [{"type": "con", "pid": 44, "app_id": "hidden", "visible": false,
                "rect": {"x": 0, "y": 0, "width": 1920, "height": 1080}, "nodes": []}]}]}]})";
        const QVector<QRect> windows = sway_tree_windows(tree, 7);
        QCOMPARE(windows, (QVector<QRect>{QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080), QRect(300, 200, 500, 400)}));
        QVERIFY(sway_tree_windows("not json", 7).isEmpty());
    }

    void topmost_under_a_point_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("expected");  // -1: none
        QTest::newRow("on the floating one, over a tiled one") << QPoint(400, 300) << 2;
        QTest::newRow("on the tiled one only") << QPoint(100, 900) << 0;
        QTest::newRow("the right half") << QPoint(1500, 10) << 1;
        QTest::newRow("beside every window") << QPoint(2500, 10) << -1;
    }
    void topmost_under_a_point()
    {
        QFETCH(QPoint, point);
        QFETCH(int, expected);
        const QVector<QRect> windows{QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080), QRect(300, 200, 500, 400)};
        QCOMPARE(topmost_window_at(windows, point).value_or(-1), expected);
    }
};

QTEST_MAIN(TestProgramWindows)
#include "tst_program_windows.moc"
