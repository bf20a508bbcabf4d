/*
 * Exercises how a run starts and ends: signals turned into quit requests, the choice of a display,
 * the test for a usable graphical session, and the sweeping of settings folders that earlier runs
 * left. The sweep tests build their folders inside a QTemporaryDir and pass in a predicate that
 * says which process ids count as running. The signal and display tests act on the whole process,
 * through raise() and the DISPLAY variable.
 */
#include "session/display_check.h"
#include "session/quit_signals.h"
#include "session/settings_folder.h"

#include <unistd.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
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
        // Must exist before raise(): without a handler in place, each of these signals would end
        // the test process.
        QuitSignals quit_signals;
        QSignalSpy requested(&quit_signals, &QuitSignals::quit_requested);
        QCOMPARE(::raise(signal), 0);  // still here: the default action did not run
        // wait() runs the event loop and counts only emissions that come after it starts, so the
        // request has to arrive from the loop and not from inside raise().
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
        // By reference, since data() on a copy would detach and leave argv pointing into a buffer
        // freed at the end of the pass. `bytes` owns the text until the call is over.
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
        // A display name alone is not enough; a server has to answer on it.
        QTest::newRow("an X display nobody serves") << "" << ":4242" << false << false;
        QTest::newRow("Wayland") << "" << "" << true << true;
        // A platform asked for by name must itself be reachable: the other kind being there does
        // not count, in this row or the next.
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

    // Only the folders of runs that are gone go. A run is told by the lock it holds
    // inside its folder, also where its process id means nothing here (another PID
    // namespace sharing the temporary folder); a folder without a lock, by its id.
    // Another user's folder of that name is theirs, stale or not: never swept.
    void another_users_settings_folder_stays()
    {
        if (::geteuid() != 0)
            QSKIP("a folder another user owns needs root to make");
        QTemporaryDir temp;
        QString name = settings_dir_template(temp.path(), 999999);
        name.replace("XXXXXX", "u1v2w3");
        QVERIFY(QDir().mkpath(name));
        QVERIFY(::chown(QFile::encodeName(name).constData(), 65534, 65534) == 0);
        // The predicate calls every id gone, so only the folder's owner can keep it from being
        // swept.
        sweep_stale_settings_dirs(temp.path(), [](qint64) { return false; });
        QVERIFY(QFileInfo::exists(name));
    }

    void stale_settings_folders_are_swept()
    {
        QTemporaryDir temp;
        const qint64 gone = 999999, running = 4242;
        // Makes a run's folder with a file in it and no lock, so that its id decides unless a lock
        // is added later. The file means that sweeping has to remove a folder that is not empty.
        auto folder = [&](qint64 pid, const char* tail) {
            QString name = settings_dir_template(temp.path(), pid);
            name.replace("XXXXXX", tail);
            QDir().mkpath(name);
            QFile(name + "/QtProject.conf").open(QIODevice::WriteOnly);
            return name;
        };
        const QString stale = folder(gone, "a1b2c3"), alive = folder(running, "d4e5f6");
        const QString elsewhere = folder(gone, "g7h8i9");  // a live run in another namespace
        QVERIFY(hold_settings_lock(elsewhere));
        const QString dropped = folder(running, "j0k1l2");  // its run ended: nobody holds it
        // The lock file is there but not held, and that outweighs the id, which the predicate
        // reports as running.
        QFile(dropped + "/.velquin-run.lock").open(QIODevice::WriteOnly);
        // Shares the prefix but carries no process id, so it is not a run's folder.
        const QString other = temp.filePath("velquin-settings-notes");
        QDir().mkpath(other);
        // A plain file and, below, a symbolic link, both named like the folder of a run that is
        // gone: the name alone must not get them removed.
        const QString file = temp.filePath("velquin-settings-999999-zzzzzz");
        QFile(file).open(QIODevice::WriteOnly);
        const QString link = temp.filePath("velquin-settings-999999-lnklnk");
        QVERIFY(QFile::link(other, link));
        sweep_stale_settings_dirs(temp.path(), [&](qint64 pid) { return pid == running; });
        QVERIFY(!QFileInfo::exists(stale));
        QVERIFY(!QFileInfo::exists(dropped));
        QVERIFY(QFileInfo::exists(alive));
        // Looks for the file inside, so a folder that was kept but emptied would fail too.
        QVERIFY(QFileInfo::exists(elsewhere + "/QtProject.conf"));
        QVERIFY(QFileInfo::exists(other));
        QVERIFY(QFileInfo::exists(file));
        // Asks about the link itself, where exists() would follow it to its target.
        QVERIFY(QFileInfo(link).isSymLink());
    }
};

QTEST_MAIN(TestSession)
#include "tst_session.moc"
