// The hands and eyes of the GNOME desktop tests: keys through mutter's RemoteDesktop
// API and the screen through the shell's own screenshot call. One long-lived
// remote-desktop session serves every key (each new session adds a keyboard whose
// first key is lost). Reads commands a line at a time and answers each with "ok" or
// "error ...":
//   key KEYS...   each a key (Escape, Tab, Down, Return, Print, a letter) or
//                 modifiers joined to one with "+" (ctrl+n, ctrl+shift+s)
//   type TEXT     the rest of the line, character by character
//   button down|up  the left pointer button (the pointer is placed by the shell:
//                 without a screen-cast stream mutter takes relative moves only)
//   shot FILE     the whole screen as a PNG
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QHash>
#include <QThread>

#include <iostream>
#include <string>

namespace {

const QString MUTTER = QStringLiteral("org.gnome.Mutter.RemoteDesktop");

quint32 keysym_of(const QString& name)
{
    static const QHash<QString, quint32> named = {
        {"ctrl", 0xffe3}, {"shift", 0xffe1}, {"alt", 0xffe9}, {"super", 0xffeb},
        {"Escape", 0xff1b}, {"Tab", 0xff09}, {"Return", 0xff0d}, {"BackSpace", 0xff08},
        {"Up", 0xff52}, {"Down", 0xff54}, {"Left", 0xff51}, {"Right", 0xff53},
        {"Print", 0xff61}, {"space", 0x20}, {"F10", 0xffc7}};
    if (named.contains(name))
        return named.value(name);
    if (name.size() == 1 && name.at(0).unicode() < 0x100)
        return name.at(0).unicode();  // Latin-1 keysyms are their code points
    return 0;
}

class Remote {
public:
    bool start(QString* error)
    {
        QDBusInterface desktop(MUTTER, "/org/gnome/Mutter/RemoteDesktop", MUTTER);
        QDBusReply<QDBusObjectPath> path = desktop.call("CreateSession");
        if (!path.isValid()) {
            *error = path.error().message();
            return false;
        }
        _session = new QDBusInterface(MUTTER, path.value().path(), MUTTER + ".Session");
        const QDBusMessage started = _session->call("Start");
        if (started.type() == QDBusMessage::ErrorMessage) {
            *error = started.errorMessage();
            return false;
        }
        // The seat's new keyboard takes a moment to reach the focused window.
        QThread::msleep(300);
        // The seat gets its pointer at the session's first pointer event (GNOME 48):
        // one now, so that windows have it before a drag, whose press they would miss.
        return press_and_release({0xffe1}, error) &&  // the keyboard's first key is lost
               nudge(0, 0, error);
    }

    bool press_and_release(const QList<quint32>& keys, QString* error)
    {
        for (quint32 key : keys)
            if (!send(key, true, error))
                return false;
        for (int i = keys.size() - 1; i >= 0; --i)
            if (!send(keys.at(i), false, error))
                return false;
        QThread::msleep(40);
        return true;
    }

    bool left_button(bool down, QString* error)
    {
        constexpr int BTN_LEFT = 0x110;  // the evdev code mutter expects
        return notify(40, error, "NotifyPointerButton", BTN_LEFT, down);
    }

    bool nudge(double dx, double dy, QString* error)
    {
        return notify(40, error, "NotifyPointerMotionRelative", dx, dy);
    }

private:
    bool send(quint32 keysym, bool down, QString* error)
    {
        return notify(15, error, "NotifyKeyboardKeysym", keysym, down);
    }

    // One event to the session, then a pause of PAUSE ms for it to arrive.
    template <typename... Args>
    bool notify(unsigned long pause, QString* error, const char* method, Args... args)
    {
        const QDBusMessage m = _session->call(QString::fromLatin1(method), args...);
        if (m.type() == QDBusMessage::ErrorMessage) {
            *error = m.errorMessage();
            return false;
        }
        QThread::msleep(pause);
        return true;
    }

    QDBusInterface* _session = nullptr;
};

bool key(Remote& remote, const QStringList& combos, QString* error)
{
    for (const QString& combo : combos) {
        QList<quint32> keys;
        for (const QString& part : combo.split('+')) {
            const quint32 sym = keysym_of(part);
            if (!sym) {
                *error = "unknown key " + part;
                return false;
            }
            keys << sym;
        }
        if (!remote.press_and_release(keys, error))
            return false;
    }
    return true;
}

bool type(Remote& remote, const QString& text, QString* error)
{
    for (const QChar c : text)
        if (!remote.press_and_release({quint32(c.unicode())}, error))
            return false;
    return true;
}

bool shot(const QString& file, QString* error)
{
    QDBusInterface shell("org.gnome.Shell.Screenshot", "/org/gnome/Shell/Screenshot",
                         "org.gnome.Shell.Screenshot");
    const QDBusMessage m = shell.call("Screenshot", false, false, file);
    if (m.type() == QDBusMessage::ErrorMessage || m.arguments().value(0).toBool() == false) {
        *error = m.errorMessage().isEmpty() ? "the shell took no screenshot" : m.errorMessage();
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The shell takes screenshots only for the few programs it knows by bus name.
    QDBusConnection::sessionBus().registerService("org.gnome.Screenshot");
    Remote remote;
    QString error;
    if (!remote.start(&error)) {
        std::cout << "error " << error.toStdString() << std::endl;
        return 1;
    }
    std::cout << "ok" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        const QString verb = command.section(' ', 0, 0);
        const QString rest = command.section(' ', 1);
        error.clear();
        bool ok = false;
        if (verb == "key")
            ok = key(remote, rest.split(' ', Qt::SkipEmptyParts), &error);
        else if (verb == "type")
            ok = type(remote, rest, &error);
        else if (verb == "nudge")
            ok = remote.nudge(rest.section(' ', 0, 0).toDouble(), rest.section(' ', 1, 1).toDouble(), &error);
        else if (verb == "button" && (rest == "down" || rest == "up"))
            ok = remote.left_button(rest == "down", &error);
        else if (verb == "shot")
            ok = shot(rest, &error);
        else
            error = "unknown command " + verb;
        std::cout << (ok ? std::string("ok") : "error " + error.toStdString()) << std::endl;
    }
    return 0;
}
