#include "integration/application_service.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>

ApplicationService::ApplicationService(QObject* parent)
    : QObject(parent)
{
    new ApplicationAdaptor(this);
}

ApplicationAdaptor::ApplicationAdaptor(ApplicationService* service)
    : QDBusAbstractAdaptor(service), _service(service)
{
}

void ApplicationAdaptor::Activate(const QVariantMap&)
{
    emit _service->activate_requested();
}

void ApplicationAdaptor::Open(const QStringList&, const QVariantMap&)
{
    // Velquin opens no files: being asked to is being asked to show itself.
    emit _service->activate_requested();
}

void ApplicationAdaptor::ActivateAction(const QString& action_name, const QVariantList&,
                                        const QVariantMap&)
{
    if (action_name == QLatin1String(ACTION_NEW_CAPTURE))
        emit _service->capture_requested();
}

InstanceClaim claim_instance(ApplicationService* service)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return InstanceClaim::NoBus;
    // The object first: a call that started us is delivered as soon as we own the name.
    if (!bus.registerObject(QLatin1String(APPLICATION_PATH), service,
                            QDBusConnection::ExportAdaptors))
        return InstanceClaim::NoBus;
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(QLatin1String(APPLICATION_ID),
                                         QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return InstanceClaim::NoBus;
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return InstanceClaim::First;
    bus.unregisterObject(QLatin1String(APPLICATION_PATH));
    return InstanceClaim::AlreadyRunning;
}

bool activate_running_instance()
{
    QDBusInterface running(QLatin1String(APPLICATION_ID), QLatin1String(APPLICATION_PATH),
                           QStringLiteral("org.freedesktop.Application"),
                           QDBusConnection::sessionBus());
    running.setTimeout(3000);
    const QDBusMessage reply = running.call(QStringLiteral("Activate"), QVariantMap());
    return reply.type() == QDBusMessage::ReplyMessage;
}
