#pragma once
#include <QObject>

class QWidget;

// Where the main window is on the desktop, and the one owner that moves it: every
// show, minimise, hide to the tray and step aside for a capture goes through here,
// and what the desktop does to the window behind our back (a task bar or Alt+Tab
// bringing it back, a window manager minimising it) is followed.
class WindowPresence : public QObject {
    Q_OBJECT
public:
    enum class Place {
        Shown,      // on the screen
        Minimised,  // iconified: the task bar brings it back
        InTray,     // hidden: only the tray icon (or the bus) brings it back
        Aside,      // out of the picture for a capture (minimised or hidden)
    };

    explicit WindowPresence(QWidget* window, QObject* parent = nullptr);
    ~WindowPresence() override;

    Place place() const { return _place; }

    // Brought back from wherever it is: never left iconified, shown, made active and
    // raised. During a capture, use show_after_capture instead.
    void show();
    void minimise();
    void to_tray();

    // A capture begins: the window leaves the picture, hidden (a Wayland desktop may
    // not honour a minimise) or minimised; waiting in the tray, it stays there.
    void step_aside(bool hide);
    // The window manager left the minimised window on the screen: it hides itself.
    void hide_instead();
    // Whether the window was hidden for the capture (not minimised, not in the tray).
    bool hidden_for_capture() const { return _place == Place::Aside && _aside_hidden; }
    // Someone asked for the window during a capture: it shows when the capture ends,
    // with a snip or without.
    void show_after_capture() { _show_after = true; }
    // A capture ends. The window shows with a snip, when it was hidden for the capture
    // (a hidden window has no task-bar entry to come back by) or when it was asked
    // for meanwhile; otherwise it goes back where the capture found it.
    void capture_over(bool with_snip);

signals:
    // The desktop brought the window up during a capture (a task bar, Alt+Tab): it
    // may have taken the keyboard from the capture's own windows.
    void shown_during_capture();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _follow_desktop();

    QWidget* _window;
    Place _place;
    Place _before_capture = Place::Shown;
    bool _aside_hidden = false;
    bool _show_after = false;
};
