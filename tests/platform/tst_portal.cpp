/*
 * Draws a hundred tokens from unguessable_token() and checks the characters, the length and the
 * distinctness of what comes back.
 */
#include "platform/portal.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class TestPortal : public QObject {
    Q_OBJECT

private slots:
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
        // A set drops duplicates, so a single repeated token would leave 99 entries and fail here.
        QCOMPARE(seen.size(), 100);
    }
};

QTEST_MAIN(TestPortal)
#include "tst_portal.moc"
