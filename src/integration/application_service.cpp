#include "integration/application_service.h"

#include "platform/desktop.h"
#include "platform/program_windows.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>

#include <algorithm>
#include <utility>

ApplicationService::ApplicationService(QObject* parent)
    : QObject(parent)
{
    // The service owns the adaptor as its child, and that is where ExportAdaptors looks for it
    // when the object is registered.
    new ApplicationAdaptor(this);
}

void ApplicationService::hold_requests()
{
    _holding = true;
}

void ApplicationService::release_requests()
{
    _holding = false;
    for (const auto& request : std::exchange(_held, {}))
        request();
}

void ApplicationService::_deliver(std::function<void()> request)
{
    if (_holding)
        _held.push_back(std::move(request));
    else
        request();
}

ApplicationAdaptor::ApplicationAdaptor(ApplicationService* service)
    : QDBusAbstractAdaptor(service), _service(service)
{
}

QString activation_token(const QVariantMap& platform_data)
{
    const QVariant value = platform_data.value(QStringLiteral("activation-token"));
    // The type is checked first because toString would also turn a number into text.
    const QString token = value.userType() == QMetaType::QString ? value.toString() : QString();
    // A token is short printable ASCII; anything else is not passed on.
    const bool plausible = !token.isEmpty() && token.size() <= 256 &&
                           std::all_of(token.begin(), token.end(),
                                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
    return plausible ? token : QString();
}

void adopt_activation_token(const QVariantMap& platform_data)
{
    const QString token = activation_token(platform_data);
    // A missing or rejected token leaves the variable as it was.
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toLatin1());
}

void ApplicationAdaptor::Activate(const QVariantMap& platform_data)
{
    adopt_activation_token(platform_data);
    _service->_deliver([service = _service]() { emit service->activate_requested(); });
}

void ApplicationAdaptor::Open(const QStringList&, const QVariantMap& platform_data)
{
    // Velquin opens no files: being asked to is being asked to show itself.
    adopt_activation_token(platform_data);
    _service->_deliver([service = _service]() { emit service->activate_requested(); });
}

QStringList capture_mode_names()
{
    return {QStringLiteral("rectangle"), QStringLiteral("freeform"), QStringLiteral("window"),
            QStringLiteral("fullscreen")};
}

QString capture_action_for(const QString& mode)
{
    return QLatin1String(ACTION_NEW_CAPTURE) + QLatin1Char('-') + mode;
}

namespace {
// A control character as its escape, so a reply stays on one line and shows what came.
QString escaped(QChar c)
{
    switch (c.unicode()) {
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case '\t':
        return QStringLiteral("\\t");
    default:
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        return QString(c);
    }
}
}  // namespace

QString quoted_for_reply(const QString& text)
{
    int cut = std::min(int(text.size()), QUOTED_MAX);
    // The size test comes first: it holds only when cut is QUOTED_MAX, so cut - 1 is a valid index
    // even if text is empty. With a surrogate pair at indexes 63 and 64, cut drops to 63 and the
    // pair is left out whole.
    if (cut < text.size() && text.at(cut - 1).isHighSurrogate())
        --cut;  // never half a character
    QString shown;
    // Escaping follows the cut, so the limit counts the caller's characters and the quoted text
    // can come out longer than that.
    for (int i = 0; i < cut; ++i)
        shown += escaped(text.at(i));
    if (cut < text.size())
        shown += QStringLiteral("…");
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

ModeRequest capture_mode_request(const QVariantList& parameter)
{
    const QString known = QStringLiteral("Modos: ") + capture_mode_names().join(QStringLiteral(", ")) +
                          QLatin1Char('.');
    // No parameter is a valid request: the result keeps mode -1 and an empty error.
    if (parameter.isEmpty())
        return {};
    // Over the bus the parameter arrives wrapped in a variant.
    QVariant value = parameter.first();
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    if (parameter.size() > 1 || value.userType() != QMetaType::QString)
        return {-1, QStringLiteral("El parámetro es un solo modo, como texto. ") + known};
    // The position in the list is the mode, so "window" gives 2. The match is case-sensitive.
    const int mode = capture_mode_names().indexOf(value.toString());
    if (mode < 0)
        return {-1, QStringLiteral("Modo desconocido: %1. ").arg(quoted_for_reply(value.toString())) + known};
    return {mode, QString()};
}

void ApplicationAdaptor::ActivateAction(const QString& action_name, const QVariantList& parameter,
                                        const QVariantMap& platform_data)
{
    adopt_activation_token(platform_data);
    if (parameter.isEmpty() && action_name == QLatin1String(ACTION_NEW_CAPTURE_LAST_REGION)) {
        _service->_deliver([service = _service]() { emit service->last_region_requested(); });
        return;
    }
    if (parameter.isEmpty() && action_name == QLatin1String(ACTION_NEW_CAPTURE_PROGRAM)) {
        if (Desktop::current().offers_program_windows())
            _service->_deliver([service = _service]() { emit service->program_capture_requested(); });
        else if (_service->calledFromDBus())
            _service->sendErrorReply(QDBusError::NotSupported, QString::fromUtf8(NO_PROGRAM_WINDOWS_TEXT));
        return;
    }
    ModeRequest request;
    const int own_action = capture_mode_names().indexOf(
        action_name.mid(int(qstrlen(ACTION_NEW_CAPTURE)) + 1));
    if (action_name == QLatin1String(ACTION_NEW_CAPTURE))
        request = capture_mode_request(parameter);
    else if (own_action >= 0 && action_name == capture_action_for(capture_mode_names()[own_action]))
        request.mode = own_action;
    else
        request.error = QStringLiteral("Acción desconocida: %1.").arg(quoted_for_reply(action_name));
    if (request.error.isEmpty()) {
        _service->_deliver([service = _service, mode = request.mode]() { emit service->capture_requested(mode); });
        return;
    }
    // The bus sets the call's context on the adaptor's object.
    if (_service->calledFromDBus())
        _service->sendErrorReply(QDBusError::InvalidArgs, request.error);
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
    // DontQueueService has a taken name refused at once instead of waited for, and
    // DontAllowReplacement keeps a later process from taking the name over.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply =
        bus.interface()->registerService(QLatin1String(APPLICATION_ID),
                                         QDBusConnectionInterface::DontQueueService,
                                         QDBusConnectionInterface::DontAllowReplacement);
    if (!reply.isValid())
        return InstanceClaim::NoBus;
    if (reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return InstanceClaim::First;
    // Another process answers under the name, so the object exported above is withdrawn.
    bus.unregisterObject(QLatin1String(APPLICATION_PATH));
    return InstanceClaim::AlreadyRunning;
}

bool activate_running_instance()
{
    QDBusInterface running(QLatin1String(APPLICATION_ID), QLatin1String(APPLICATION_PATH),
                           QStringLiteral("org.freedesktop.Application"),
                           QDBusConnection::sessionBus());
    // Bounds the blocking call below, so a hung instance holds this process for about 3 seconds at
    // most.
    running.setTimeout(3000);
    const QDBusMessage reply = running.call(QStringLiteral("Activate"), QVariantMap());
    // A timeout and a D-Bus error both come back as an error message, so either gives false.
    return reply.type() == QDBusMessage::ReplyMessage;
}
