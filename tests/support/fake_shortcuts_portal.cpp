// A stand-in for a desktop's GlobalShortcuts portal backend, for the tests: the real
// front-end (xdg-desktop-portal) calls it as it would KDE's. It accepts every
// shortcut, logs the sessions made (and the shortcuts named with them) and what it
// was asked to bind, and reports a shortcut pressed when told to over its own test
// interface (org.velquin.test.FakeShortcuts.Press).
#include "integration/global_shortcuts.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDateTime>
#include <cstdio>

const char* const PATH = "/org/freedesktop/portal/desktop";

class Backend : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.impl.portal.GlobalShortcuts")
public:
    explicit Backend(QObject* parent) : QDBusAbstractAdaptor(parent) {}
    // Empty until CreateSession runs; a later session overwrites it, so Press reports on the
    // newest one only.
    QString session;

public slots:
    uint CreateSession(const QDBusObjectPath&, const QDBusObjectPath& session_handle,
                       const QString& app_id, const QVariantMap& options, QVariantMap& results)
    {
        session = session_handle.path();
        const QVariant named = options.value(QStringLiteral("shortcuts"));
        QStringList ids;
        for (const PortalShortcut& s : qdbus_cast<QList<PortalShortcut>>(named))
            ids << s.id + QLatin1Char('=') + s.properties.value("preferred_trigger").toString();
        std::printf("session %s %s with %s\n", qPrintable(session), qPrintable(app_id),
                    qPrintable(ids.join(QLatin1Char(','))));
        std::fflush(stdout);
        results = {};
        return 0;
    }
    uint BindShortcuts(const QDBusObjectPath&, const QDBusObjectPath&,
                       const QList<PortalShortcut>& shortcuts, const QString&, const QVariantMap&,
                       QVariantMap& results)
    {
        for (const PortalShortcut& s : shortcuts)
            std::printf("bound %s %s\n", qPrintable(s.id),
                        qPrintable(s.properties.value("preferred_trigger").toString()));
        std::fflush(stdout);
        // VELQUIN_FAKE_SHORTCUTS_EMPTY: answer as KDE does when its daemon takes
        // nothing, code 0 and an empty list.
        const QList<PortalShortcut> taken =
            qEnvironmentVariableIsSet("VELQUIN_FAKE_SHORTCUTS_EMPTY") ? QList<PortalShortcut>() : shortcuts;
        results = {{QStringLiteral("shortcuts"), QVariant::fromValue(taken)}};
        return 0;
    }
    // VELQUIN_FAKE_SHORTCUTS_KEPT: the desktop has new-capture from an earlier start.
    uint ListShortcuts(const QDBusObjectPath&, const QDBusObjectPath&, QVariantMap& results)
    {
        std::printf("listed\n");
        std::fflush(stdout);
        QList<PortalShortcut> kept;
        if (qEnvironmentVariableIsSet("VELQUIN_FAKE_SHORTCUTS_KEPT"))
            kept << PortalShortcut{QStringLiteral("new-capture"),
                                   {{QStringLiteral("trigger_description"), QStringLiteral("Print")}}};
        results = {{QStringLiteral("shortcuts"), QVariant::fromValue(kept)}};
        return 0;
    }

signals:
    void Activated(const QDBusObjectPath& session_handle, const QString& shortcut_id,
                   qulonglong timestamp, const QVariantMap& options);
    void Deactivated(const QDBusObjectPath& session_handle, const QString& shortcut_id,
                     qulonglong timestamp, const QVariantMap& options);
};

class Trigger : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.velquin.test.FakeShortcuts")
public:
    Trigger(QObject* parent, Backend* backend) : QDBusAbstractAdaptor(parent), _backend(backend) {}

public slots:
    // Needs an earlier CreateSession, because an empty string is no valid object path. The id is
    // passed on without checking that it was bound.
    void Press(const QString& shortcut_id)
    {
        const qulonglong now = qulonglong(QDateTime::currentMSecsSinceEpoch());
        emit _backend->Activated(QDBusObjectPath(_backend->session), shortcut_id, now, {});
        // Both signals leave back to back; only the timestamp claims a 50 ms hold, such as 1000
        // and then 1050.
        emit _backend->Deactivated(QDBusObjectPath(_backend->session), shortcut_id, now + 50, {});
    }

private:
    Backend* _backend;
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // QtDBus can marshal these custom types only once registered, so this precedes exporting the
    // slots that use them.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    QObject root;
    auto* backend = new Backend(&root);
    new Trigger(&root, backend);
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is exported before the name is taken, so whoever waits for the name finds the
    // interfaces already there.
    if (!bus.registerObject(PATH, &root, QDBusConnection::ExportAdaptors) ||
        !bus.registerService(QStringLiteral("org.freedesktop.impl.portal.desktop.velquintest")))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_shortcuts_portal.moc"
