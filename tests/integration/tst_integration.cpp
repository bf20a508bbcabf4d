#include "integration/application_service.h"
#include "integration/global_shortcuts.h"

#include <QDBusVariant>
#include <QSignalSpy>
#include <QtTest>

class TestIntegration : public QObject {
    Q_OBJECT

private slots:
    void actions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QVariantList>("parameter");
        QTest::addColumn<int>("mode");  // -2: refused, nothing started; -3: the last region again
        const auto text = [](const char* t) { return QVariantList{QString::fromLatin1(t)}; };
        QTest::newRow("new-capture") << "new-capture" << QVariantList() << -1;
        QTest::newRow("rectangle") << "new-capture" << text("rectangle") << 0;
        QTest::newRow("freeform") << "new-capture" << text("freeform") << 1;
        QTest::newRow("window") << "new-capture" << text("window") << 2;
        QTest::newRow("fullscreen, as the bus wraps it")
            << "new-capture" << QVariantList{QVariant::fromValue(QDBusVariant(QStringLiteral("fullscreen")))} << 3;
        QTest::newRow("the menu's freeform action") << "new-capture-freeform" << QVariantList() << 1;
        QTest::newRow("the menu's fullscreen action") << "new-capture-fullscreen" << QVariantList() << 3;
        QTest::newRow("the last region") << "new-capture-last-region" << QVariantList() << -3;
        QTest::newRow("the last region, with a mode") << "new-capture-last-region" << text("window") << -2;
        QTest::newRow("a program's window, where the desktop tells none") << "new-capture-program" << QVariantList() << -2;
        QTest::newRow("unknown mode") << "new-capture" << text("circle") << -2;
        QTest::newRow("a number") << "new-capture" << QVariantList{42} << -2;
        QTest::newRow("two modes") << "new-capture" << QVariantList{QStringLiteral("window"), QStringLiteral("window")} << -2;
        QTest::newRow("another case") << "New-Capture" << QVariantList() << -2;
        QTest::newRow("trailing blank") << "new-capture " << QVariantList() << -2;
        QTest::newRow("unknown mode action") << "new-capture-circle" << QVariantList() << -2;
        QTest::newRow("unknown") << "quit" << QVariantList() << -2;
        QTest::newRow("empty") << "" << QVariantList() << -2;
    }
    void actions()
    {
        QFETCH(QString, action);
        QFETCH(QVariantList, parameter);
        QFETCH(int, mode);
        ApplicationService service;
        auto& adaptor = *service.findChild<ApplicationAdaptor*>();
        QSignalSpy capture(&service, &ApplicationService::capture_requested);
        QSignalSpy activate(&service, &ApplicationService::activate_requested);
        QSignalSpy again(&service, &ApplicationService::last_region_requested);
        adaptor.ActivateAction(action, parameter, {});
        QCOMPARE(capture.count(), mode >= -1 ? 1 : 0);
        QCOMPARE(again.count(), mode == -3 ? 1 : 0);
        if (mode >= -1)
            QCOMPARE(capture.first().first().toInt(), mode);
        QCOMPARE(activate.count(), 0);
    }

    // What comes over the bus before the window listens waits for it, in order; a
    // refusal is never held for later.
    void requests_wait_until_released()
    {
        ApplicationService service;
        auto& adaptor = *service.findChild<ApplicationAdaptor*>();
        QStringList order;
        connect(&service, &ApplicationService::capture_requested,
                [&order](int mode) { order << QStringLiteral("capture %1").arg(mode); });
        connect(&service, &ApplicationService::activate_requested,
                [&order]() { order << QStringLiteral("activate"); });
        service.hold_requests();
        adaptor.ActivateAction(QStringLiteral("new-capture-window"), {}, {});
        adaptor.ActivateAction(QStringLiteral("circle"), {}, {});
        adaptor.Activate({});
        QVERIFY(order.isEmpty());
        service.release_requests();
        QCOMPARE(order, (QStringList{"capture 2", "activate"}));
        adaptor.ActivateAction(QStringLiteral("new-capture"), {}, {});
        QCOMPARE(order.last(), QStringLiteral("capture -1"));
    }

    void shortcut_bound_only_when_listed_data()
    {
        QTest::addColumn<uint>("response");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<bool>("bound");
        QTest::newRow("bound") << 0u << QStringList{"new-capture"} << true;
        QTest::newRow("code 0, nothing bound (KDE)") << 0u << QStringList() << false;
        QTest::newRow("another shortcut") << 0u << QStringList{"other"} << false;
        QTest::newRow("refused") << 1u << QStringList{"new-capture"} << false;
    }
    void shortcut_bound_only_when_listed()
    {
        QFETCH(uint, response);
        QFETCH(QStringList, listed);
        QFETCH(bool, bound);
        QList<PortalShortcut> shortcuts;
        for (const QString& id : listed)
            shortcuts.append({id, {}});
        const QVariantMap results{{"shortcuts", QVariant::fromValue(shortcuts)}};
        QCOMPARE(shortcut_bound(response, results), bound);
        // A response of 0 proves nothing by itself: with no shortcuts entry in the results the
        // answer is false in every row.
        QCOMPARE(shortcut_bound(response, {}), false);
    }

    // A launcher's activation token reaches the toolkit; what cannot be a token does not.
    void activation_tokens_data()
    {
        QTest::addColumn<QVariant>("token");
        QTest::addColumn<QString>("adopted");
        QTest::newRow("a token") << QVariant("gnome-shell/Velquin/4242-0-host_TIME123") << "gnome-shell/Velquin/4242-0-host_TIME123";
        QTest::newRow("none") << QVariant() << "";
        QTest::newRow("not text") << QVariant(42) << "";
        QTest::newRow("a line break") << QVariant("abc\nFOO=1") << "";
        QTest::newRow("a space") << QVariant("abc def") << "";
        // All 300 characters are plain letters, so only the length can be the reason for refusal.
        QTest::newRow("too long") << QVariant(QString(300, 'a')) << "";
    }
    void activation_tokens()
    {
        QFETCH(QVariant, token);
        QFETCH(QString, adopted);
        // A token adopted by the row before would still be set and could pass for this row's
        // result.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        QVariantMap platform_data;
        // An invalid variant means the key is left out altogether, not sent with an empty value.
        if (token.isValid())
            platform_data.insert(QStringLiteral("activation-token"), token);
        ApplicationService service;
        ApplicationAdaptor adaptor(&service);
        QSignalSpy captures(&service, &ApplicationService::capture_requested);
        adaptor.ActivateAction(QStringLiteral("new-capture"), {}, platform_data);
        // A rejected token costs only the token; the capture is still requested.
        QCOMPARE(captures.count(), 1);
        QCOMPARE(qEnvironmentVariable("XDG_ACTIVATION_TOKEN"), adopted);
    }

    void refusals_say_what_exists()
    {
        const ModeRequest unknown = capture_mode_request({QStringLiteral("circle")});
        QCOMPARE(unknown.mode, -1);
        // The error must list every accepted mode, so a new name in capture_mode_names() has to
        // show up in the reply too.
        for (const QString& mode : capture_mode_names())
            QVERIFY2(unknown.error.contains(mode), qPrintable(unknown.error));
        QVERIFY(unknown.error.contains("\"circle\""));
        // A caller's megabytes do not come back whole in the reply.
        const QString huge(4 * 1024 * 1024, QLatin1Char('x'));
        const ModeRequest long_one = capture_mode_request({huge});
        QVERIFY(long_one.error.size() < 400);
        QVERIFY(long_one.error.contains(huge.left(QUOTED_MAX) + QStringLiteral("…")));
    }

    void quoted_text_stays_whole_and_on_one_line_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("quoted");
        const QString a63(63, QLatin1Char('a'));
        // The emoji takes two UTF-16 units, the 64th and 65th here. A cut after 64 units would
        // leave half a pair, so it is dropped whole and the ellipsis follows the 63 letters. In
        // the next row 62 + 2 = 64 units just fit.
        QTest::newRow("an emoji across the cut") << a63 + QStringLiteral("😀b") << "\"" + a63 + "…\"";
        QTest::newRow("an emoji that fits") << a63.left(62) + QStringLiteral("😀") << "\"" + a63.left(62) + "😀\"";
        QTest::newRow("a newline") << QStringLiteral("circle\nrm -rf") << QStringLiteral("\"circle\\nrm -rf\"");
        // A tab has a short escape of its own; the bell has none and is written as a four-digit
        // code.
        QTest::newRow("a tab and a bell") << QStringLiteral("a\tb\x07") << QStringLiteral("\"a\\tb\\u0007\"");
    }
    void quoted_text_stays_whole_and_on_one_line()
    {
        QFETCH(QString, text);
        QFETCH(QString, quoted);
        QCOMPARE(quoted_for_reply(text), quoted);
    }
};

QTEST_MAIN(TestIntegration)
#include "tst_integration.moc"
