#include "platform/window_presence.h"

#include <QEvent>
#include <QWidget>

WindowPresence::WindowPresence(QWidget* window, QObject* parent)
    : QObject(parent), _window(window),
      _place(window->isVisible() ? (window->isMinimized() ? Place::Minimised : Place::Shown)
                                 : Place::InTray)
{
    _window->installEventFilter(this);
}

WindowPresence::~WindowPresence() = default;

void WindowPresence::show()
{
    _place = Place::Shown;
    const Qt::WindowStates kept = _window->windowState() & ~Qt::WindowMinimized;
    if (!_window->isVisible()) {
        // Qt tells the window manager the state to map a window in (WM_HINTS) only
        // when the state changes: once minimised, it says "iconic" for ever, also
        // after a task bar brought the window back, and the next show maps it
        // iconified, on screen for nobody. A change of state says "normal" again.
        _window->setWindowState(kept | Qt::WindowMinimized);
    }
    _window->setWindowState(kept);
    _window->show();
    _window->activateWindow();
    _window->raise();
}

void WindowPresence::minimise()
{
    _place = Place::Minimised;
    _window->showMinimized();
}

void WindowPresence::to_tray()
{
    _place = Place::InTray;
    _window->hide();
}

void WindowPresence::step_aside(bool hide)
{
    if (_place == Place::Aside)
        return;  // a capture under way has it aside already
    _before_capture = _window->isVisible() ? _place : Place::InTray;
    _place = Place::Aside;
    _show_after = false;
    _aside_hidden = false;
    if (_before_capture == Place::InTray)
        return;  // off the screen already, and stays there
    if (hide)
        hide_instead();
    else
        _window->showMinimized();
}

void WindowPresence::hide_instead()
{
    if (_place != Place::Aside || _before_capture == Place::InTray)
        return;
    _aside_hidden = true;
    _window->hide();
}

void WindowPresence::capture_over(bool with_snip)
{
    if (_place != Place::Aside)
        return;
    if (with_snip || _aside_hidden || _show_after) {
        _window->showNormal();  // a maximised window comes back not maximised
        show();
        return;
    }
    // Cancelled: where the capture found it, minimised or in the tray.
    _place = _before_capture == Place::InTray ? Place::InTray : Place::Minimised;
}

bool WindowPresence::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _window && (event->type() == QEvent::WindowStateChange ||
                               event->type() == QEvent::Show || event->type() == QEvent::Hide))
        _follow_desktop();
    return QObject::eventFilter(watched, event);
}

void WindowPresence::_follow_desktop()
{
    const bool on_screen = _window->isVisible() && !_window->isMinimized();
    switch (_place) {
    case Place::Shown:
        if (_window->isVisible() && _window->isMinimized())
            _place = Place::Minimised;  // the window manager minimised it
        break;
    case Place::Minimised:
    case Place::InTray:
        if (on_screen)
            _place = Place::Shown;  // a task bar, Alt+Tab, or a show from elsewhere
        break;
    case Place::Aside:
        if (on_screen)
            emit shown_during_capture();
        break;
    }
}
