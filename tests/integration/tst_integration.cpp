#include "integration/application_service.h"
#include "integration/portal.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

class TestIntegration : public QObject {
    Q_OBJECT

private slots:
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("captures");
        QTest::newRow("new-capture") << "new-capture" << 1;
        QTest::newRow("another case") << "New-Capture" << 0;
        QTest::newRow("trailing blank") << "new-capture " << 0;
        QTest::newRow("unknown") << "quit" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(int, captures);
        ApplicationService service;
        auto& adaptor = *service.findChild<ApplicationAdaptor*>();
        QSignalSpy capture(&service, &ApplicationService::capture_requested);
        QSignalSpy activate(&service, &ApplicationService::activate_requested);
        adaptor.ActivateAction(action, {}, {});
        QCOMPARE(capture.count(), captures);
        QCOMPARE(activate.count(), 0);
    }

    void request_tokens_cannot_be_guessed()
    {
        // A path element of letters, digits and "_", and never the same twice.
        const QRegularExpression element(QStringLiteral("^[A-Za-z0-9_]+$"));
        QSet<QString> seen;
        for (int i = 0; i < 100; ++i) {
            const QString token = unguessable_token();
            QVERIFY2(element.match(token).hasMatch(), qPrintable(token));
            QVERIFY(token.size() >= 32);
            seen.insert(token);
        }
        QCOMPARE(seen.size(), 100);
    }
};

QTEST_MAIN(TestIntegration)
#include "tst_integration.moc"
