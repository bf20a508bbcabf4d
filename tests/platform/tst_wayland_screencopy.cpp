// Which copied output is which screen.
#include "platform/wayland_screencopy.h"

#include <QtTest>

class TestWaylandScreencopy : public QObject {
    Q_OBJECT
private slots:
    void output_of_screen_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QVector<QPoint>>("positions");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<int>("found");
        // sway gives every output's position as 0,0: only names tell them apart.
        const QVector<QPoint> sway{{0, 0}, {0, 0}};
        QTest::newRow("by name") << QStringList{"HEADLESS-1", "HEADLESS-2"} << sway << "HEADLESS-2"
                                 << QPoint(1280, 0) << 1;
        QTest::newRow("no such name, a shared position") << QStringList{"HEADLESS-1", "HEADLESS-2"} << sway
                                                         << "DP-3" << QPoint(0, 0) << -1;
        QTest::newRow("no names: the one output there")
            << QStringList{"", ""} << QVector<QPoint>{{0, 0}, {1920, 0}} << "" << QPoint(1920, 0) << 1;
        QTest::newRow("no outputs") << QStringList{} << QVector<QPoint>{} << "HEADLESS-1" << QPoint(0, 0) << -1;
    }
    void output_of_screen()
    {
        QFETCH(QStringList, names);
        QFETCH(QVector<QPoint>, positions);
        QFETCH(QString, name);
        QFETCH(QPoint, position);
        QFETCH(int, found);
        QCOMPARE(::output_of_screen(names.toVector(), positions, name, position), found);
    }

    // Off Wayland there is nothing to copy, and a copy says why it gave nothing.
    void nothing_to_copy_off_wayland()
    {
        QVERIFY(!screencopy_offered());
        QString why;
        QVERIFY(copy_screens(QGuiApplication::screens(), 100, &why).isEmpty());
        QVERIFY(!why.isEmpty());
        release_screencopy_buffers();
    }
};

QTEST_MAIN(TestWaylandScreencopy)
#include "tst_wayland_screencopy.moc"
