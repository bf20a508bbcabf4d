#pragma once
// The program's side effects on the desktop (screen grab, dialogs, starting other
// programs), behind one seam so the logic around them can be tested with a fake.
#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QRect>
#include <QVector>
#include <optional>

class QMessageBox;
class QScreen;
class QWidget;

class Desktop {
public:
    virtual ~Desktop() = default;

    // Whether there is a primary screen to grab.
    virtual bool has_screen() const;
    // The whole of one screen, in its device pixels with its device pixel ratio; a
    // null pixmap when there is no such screen.
    virtual QPixmap grab_screen(QScreen* screen);
    // Whether the window manager still shows window (a minimise it was asked for
    // takes effect later, the later the busier the machine).
    virtual bool still_shown(const QWidget* window) const;

    virtual QString save_file_name(QWidget* parent, const QString& caption, const QString& path,
                                   const QString& filter, QString* selected_filter);
    virtual QColor pick_color(const QColor& initial, QWidget* parent, const QString& title);
    virtual void information(QWidget* parent, const QString& title, const QString& text);
    virtual void warning(QWidget* parent, const QString& title, const QString& text);
    // A message that does not wait for its answer: the program takes input meanwhile.
    // One of a kind at a time: the same message again brings the open one forward.
    virtual void notice(QWidget* parent, const QString& title, const QString& text);
    // Closes the open notices with this title (what they said is no longer so).
    virtual void withdraw_notices(const QString& title);
    // The plain text on the clipboard (what Ctrl+V pastes into a text).
    virtual QString clipboard_text() const;
    // The user's settings file (velquin/velquin.conf in the XDG config folder); empty
    // where nothing is to be kept between runs.
    virtual QString settings_file() const;
    // Starts a program from an argument list, without a shell and without waiting.
    virtual bool start_detached(const QString& program, const QStringList& arguments);
    // The programs' windows (program_windows.h): whether this desktop tells them, and
    // where they are now (Qt's global coordinates, bottom first).
    virtual bool offers_program_windows() const;
    virtual std::optional<QVector<QRect>> program_windows() const;

    // The seam in use; the real desktop unless a test installed another.
    static Desktop& current();
    static void install(Desktop* desktop);  // nullptr restores the real one

private:
    QHash<QString, QPointer<QMessageBox>> _notices;  // open ones, by title and text
};
