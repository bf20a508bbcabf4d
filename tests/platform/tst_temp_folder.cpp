/*
 * Points TMPDIR first at a missing folder and then at a real one, and compares what temp_folder()
 * picks.
 */
#include "platform/temp_folder.h"

#include <QTemporaryDir>
#include <QtTest>

class TestTempFolder : public QObject {
    Q_OBJECT
private slots:
    void a_missing_tmpdir_falls_back_to_the_system_folder_data()
    {
        QTest::addColumn<QString>("tmpdir");  // what TMPDIR says; "=" for the test's own folder
        QTest::addColumn<QString>("expected");
        QTest::newRow("a folder that does not exist") << "/nonexistent/velquin-tmp" << "/tmp";
        QTest::newRow("a folder that exists") << "=" << "=";
    }
    void a_missing_tmpdir_falls_back_to_the_system_folder()
    {
        QFETCH(QString, tmpdir);
        QFETCH(QString, expected);
        QTemporaryDir own;
        const QByteArray before = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmpdir == "=" ? own.path() : tmpdir));
        const QString folder = temp_folder();
        // Runs before the comparison, because a failing QCOMPARE returns at once and would leave
        // this row's TMPDIR to the next.
        qputenv("TMPDIR", before);
        QCOMPARE(folder, expected == "=" ? own.path() : expected);
    }
};

QTEST_MAIN(TestTempFolder)
#include "tst_temp_folder.moc"
