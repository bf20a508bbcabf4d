#pragma once
// Why a capture's pictures could not be had, and what the user is told of it.
#include <QString>

enum class CaptureFailure {
    NoPicture,     // no screenshot portal, or a picture that cannot be read
    Refused,       // permission denied or the capture cancelled (the portal's answer 1)
    DesktopError,  // the portal's answer 2: the desktop failed (on GNOME: a permission denied)
};

// What the user is told: a refusal as a refusal (on GNOME, with how to have GNOME
// ask again: GNOME keeps a refusal, and answers one as its error), a failure as a
// failure that may go away.
QString capture_failure_text(CaptureFailure why, bool on_gnome);

// Whether the desktop is GNOME, from XDG_CURRENT_DESKTOP's list of names.
bool desktop_is_gnome(const QString& current_desktop);
// Whether the desktop is KDE Plasma, by the same list.
bool desktop_is_kde(const QString& current_desktop);
