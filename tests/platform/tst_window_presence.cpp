#include "platform/window_presence.h"

#include <QWidget>
#include <QtTest>

using Place = WindowPresence::Place;
Q_DECLARE_METATYPE(WindowPresence::Place)

// Where the window is, as its one owner sees it and as Qt does.
class TestWindowPresence : public QObject {
    Q_OBJECT
private slots:
    // A capture from each place, ended with or without a snip, or with the window
    // asked for meanwhile: where the window ends up.
    void capture_comes_back_data()
    {
        QTest::addColumn<Place>("start");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<bool>("snip");
        QTest::addColumn<bool>("asked_for");
        QTest::addColumn<Place>("end");
        QTest::newRow("shown, cancelled") << Place::Shown << false << false << false << Place::Minimised;
        QTest::newRow("shown, a snip") << Place::Shown << false << true << false << Place::Shown;
        QTest::newRow("hidden, cancelled") << Place::Shown << true << false << false << Place::Shown;
        QTest::newRow("tray, cancelled") << Place::InTray << false << false << false << Place::InTray;
        QTest::newRow("tray, hidden, cancelled") << Place::InTray << true << false << false << Place::InTray;
        QTest::newRow("tray, asked for") << Place::InTray << false << false << true << Place::Shown;
        QTest::newRow("minimised, a snip") << Place::Minimised << false << true << false << Place::Shown;
        QTest::newRow("minimised, asked for") << Place::Minimised << false << false << true << Place::Shown;
    }
    void capture_comes_back()
    {
        QFETCH(Place, start);
        QFETCH(bool, hide);
        QFETCH(bool, snip);
        QFETCH(bool, asked_for);
        QFETCH(Place, end);
        QWidget window;
        WindowPresence presence(&window);
        presence.show();
        if (start == Place::InTray)
            presence.to_tray();
        else if (start == Place::Minimised)
            presence.minimise();
        presence.step_aside(hide);
        QCOMPARE(presence.place(), Place::Aside);
        QCOMPARE(window.isVisible() && !window.isMinimized(), false);
        if (asked_for)
            presence.show_after_capture();
        presence.capture_over(snip);
        QCOMPARE(presence.place(), end);
        QCOMPARE(window.isVisible(), end != Place::InTray);
        QCOMPARE(window.isMinimized(), end == Place::Minimised);
    }

    // Left minimised by a cancelled capture, then asked for from the tray: shown,
    // not mapped iconified where nobody sees it.
    void show_undoes_a_minimise()
    {
        QWidget window;
        WindowPresence presence(&window);
        presence.show();
        presence.step_aside(false);
        presence.capture_over(false);
        QVERIFY(window.isMinimized());
        presence.to_tray();
        presence.show();
        QVERIFY(window.isVisible());
        QVERIFY(!window.isMinimized());
        QVERIFY(!(window.windowHandle()->windowStates() & Qt::WindowMinimized));
        QCOMPARE(presence.place(), Place::Shown);
    }

    // What the desktop does behind the owner's back is followed: a task bar bringing
    // a minimised window back, and bringing it up during a capture.
    void follows_the_desktop()
    {
        QWidget window;
        WindowPresence presence(&window);
        QCOMPARE(presence.place(), Place::InTray);  // not shown yet
        window.show();
        QCOMPARE(presence.place(), Place::Shown);
        presence.minimise();
        window.setWindowState(Qt::WindowNoState);  // the task bar
        QCOMPARE(presence.place(), Place::Shown);
        QSignalSpy brought_up(&presence, &WindowPresence::shown_during_capture);
        presence.step_aside(false);
        QCOMPARE(brought_up.count(), 0);
        window.setWindowState(Qt::WindowNoState);
        QVERIFY(brought_up.count() > 0);
    }
};

QTEST_MAIN(TestWindowPresence)
#include "tst_window_presence.moc"
