#include "capture/capture_failure.h"

#include <QStringList>

namespace {
constexpr const char FAILED_TEXT[] = "No se pudo capturar la pantalla.";
constexpr const char DESKTOP_ERROR_TEXT[] =
    "No se pudo capturar la pantalla: el escritorio no pudo hacer la captura. Puede "
    "intentarlo de nuevo.";
constexpr const char REFUSED_TEXT[] =
    "El escritorio no dejó capturar la pantalla: se denegó el permiso o se canceló la "
    "captura.";
constexpr const char GNOME_REFUSAL_TEXT[] =
    "\n\nGNOME recuerda un permiso denegado en su almacén de permisos (tabla "
    "«screenshot») y no vuelve a preguntar. Para que pregunte de nuevo, ejecute:\n\n"
    "gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore "
    "--object-path /org/freedesktop/impl/portal/PermissionStore --method "
    "org.freedesktop.impl.portal.PermissionStore.Delete screenshot screenshot";
}  // namespace

QString capture_failure_text(CaptureFailure why, bool on_gnome)
{
    // GNOME's portal answers a permission denied as its own error: there, it is a refusal.
    if (why == CaptureFailure::DesktopError && on_gnome)
        why = CaptureFailure::Refused;
    switch (why) {
    case CaptureFailure::Refused:
        return QString::fromUtf8(REFUSED_TEXT) + (on_gnome ? QString::fromUtf8(GNOME_REFUSAL_TEXT) : QString());
    case CaptureFailure::DesktopError:
        return QString::fromUtf8(DESKTOP_ERROR_TEXT);
    case CaptureFailure::NoPicture:
        break;
    }
    return QString::fromUtf8(FAILED_TEXT);
}

bool desktop_is_gnome(const QString& current_desktop)
{
    // "ubuntu:GNOME", "GNOME-Classic:GNOME", "GNOME"
    return current_desktop.split(QLatin1Char(':')).contains(QLatin1String("GNOME"), Qt::CaseInsensitive);
}

bool desktop_is_kde(const QString& current_desktop)
{
    return current_desktop.split(QLatin1Char(':')).contains(QLatin1String("KDE"), Qt::CaseInsensitive);
}
