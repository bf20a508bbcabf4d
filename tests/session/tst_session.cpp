#include "session/display_check.h"
#include "session/quit_signals.h"

#include <QSignalSpy>
#include <QtTest>
#include <csignal>

class TestSession : public QObject {
    Q_OBJECT
private slots:
    void signals_become_a_quit_request_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("TERM") << SIGTERM;
        QTest::newRow("INT") << SIGINT;
        QTest::newRow("HUP") << SIGHUP;
    }
    void signals_become_a_quit_request()
    {
        QFETCH(int, signal);
        QuitSignals quit_signals;
        QSignalSpy requested(&quit_signals, &QuitSignals::quit_requested);
        QCOMPARE(::raise(signal), 0);  // still here: the default action did not run
        QVERIFY(requested.wait(2000));
        QCOMPARE(requested.count(), 1);
    }

    void display_from_options_or_environment_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");
        QTest::newRow("-display") << QStringList{"velquin", "-display", ":7"} << ":7";
        QTest::newRow("--display") << QStringList{"velquin", "--display", ":8.0"} << ":8.0";
        QTest::newRow("environment") << QStringList{"velquin", "-style", "Fusion"} << ":42";
        QTest::newRow("option without value") << QStringList{"velquin", "-display"} << ":42";
    }
    void display_from_options_or_environment()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        qputenv("DISPLAY", ":42");
        QVector<QByteArray> bytes;
        QVector<char*> argv;
        for (const QString& a : arguments)
            bytes << a.toLocal8Bit();
        for (QByteArray& b : bytes)
            argv << b.data();
        QCOMPARE(display_name(argv.size(), argv.data()), display);
        qunsetenv("DISPLAY");
    }

    void graphical_session_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("wayland");
        QTest::addColumn<bool>("available");
        QTest::newRow("nothing at all") << "" << "" << false << false;
        QTest::newRow("an X display nobody serves") << "" << ":4242" << false << false;
        QTest::newRow("Wayland") << "" << "" << true << true;
        QTest::newRow("xcb asked for, Wayland only") << "xcb" << "" << true << false;
        QTest::newRow("wayland asked for, none there") << "wayland" << ":0" << false << false;
        QTest::newRow("offscreen is Qt's to judge") << "offscreen" << "" << false << true;
    }
    void graphical_session()
    {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(bool, wayland);
        QFETCH(bool, available);
        QCOMPARE(graphical_session_available(platform, display, wayland), available);
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
