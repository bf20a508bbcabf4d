// The hands and eyes of the KDE Plasma desktop tests: keys and the pointer through
// KWin's fake-input Wayland protocol, the screen through KWin's own screenshot call
// (raw pixels through a pipe, the pointer left out), and a picture shown full
// screen for the program to capture. Reads commands a line at a time and answers
// each with "ok" or "error ...":
//   show FILE       FILE full screen, above the desktop's empty background
//   move X Y        the pointer to X,Y in the desktop's logical pixels
//   button down|up  the left pointer button
//   key KEYS...     each a key (Escape, Tab, Down, Return, a letter) or modifiers
//                   joined to one with "+" (ctrl+n, ctrl+shift+s)
//   type TEXT       the rest of the line, a character at a time (US layout)
//   shot FILE       the whole desktop at its outputs' own pixels, as a PNG
// KWin gives its screenshots only to programs whose menu entry asks for them: the
// test installs one for this program.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRasterWindow>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <thread>

namespace {

// org_kde_kwin_fake_input, version 4, as its protocol file sets it out.
const wl_message FAKE_INPUT_REQUESTS[] = {
    {"authenticate", "ss", nullptr},  {"pointer_motion", "ff", nullptr},
    {"button", "uu", nullptr},        {"axis", "uf", nullptr},
    {"touch_down", "2uff", nullptr},  {"touch_motion", "2uff", nullptr},
    {"touch_up", "2u", nullptr},      {"touch_cancel", "2", nullptr},
    {"touch_frame", "2", nullptr},    {"pointer_motion_absolute", "3ff", nullptr},
    {"keyboard_key", "4uu", nullptr},
};
const wl_interface FAKE_INPUT = {"org_kde_kwin_fake_input", 4, 11, FAKE_INPUT_REQUESTS, 0, nullptr};
enum FakeInputRequest { AUTHENTICATE = 0, BUTTON = 2, MOTION_ABSOLUTE = 9, KEYBOARD_KEY = 10 };

class FakeInput {
public:
    bool connect(QString* error)
    {
        _display = wl_display_connect(nullptr);
        if (!_display) {
            *error = "no Wayland display";
            return false;
        }
        wl_registry* registry = wl_display_get_registry(_display);
        static const wl_registry_listener listener = {
            [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
                auto* self = static_cast<FakeInput*>(data);
                if (qstrcmp(interface, FAKE_INPUT.name) == 0)
                    self->_offered = version;
                if (qstrcmp(interface, FAKE_INPUT.name) == 0 && version >= 4)
                    self->_input = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &FAKE_INPUT, 4));
            },
            [](void*, wl_registry*, uint32_t) {}};
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip(_display);
        if (!_input) {
            *error = QString("KWin offers no fake input of version 4 (%1)").arg(_offered);
            return false;
        }
        wl_proxy_marshal(_input, AUTHENTICATE, "Velquin tests", "drive the program under test");
        return sync();
    }
    bool move_to(double x, double y)
    {
        wl_proxy_marshal(_input, MOTION_ABSOLUTE, wl_fixed_from_double(x), wl_fixed_from_double(y));
        return sync(40);
    }
    bool left_button(bool down)
    {
        constexpr uint32_t BTN_LEFT = 0x110;
        wl_proxy_marshal(_input, BUTTON, BTN_LEFT, uint32_t(down));
        return sync(40);
    }
    bool key(uint32_t code, bool down)
    {
        wl_proxy_marshal(_input, KEYBOARD_KEY, code, uint32_t(down));
        return sync(15);
    }

private:
    bool sync(unsigned long pause_ms = 0)
    {
        const bool ok = wl_display_roundtrip(_display) >= 0;
        QThread::msleep(pause_ms);
        return ok;
    }
    wl_display* _display = nullptr;
    wl_proxy* _input = nullptr;
    uint32_t _offered = 0;
};

// A key's evdev code on a US keyboard, and whether Shift makes its character.
struct KeyCode {
    uint32_t code = 0;
    bool shifted = false;
};

KeyCode key_code(const QString& name)
{
    static const QHash<QString, uint32_t> named = {
        {"ctrl", 29},    {"shift", 42},     {"alt", 56},   {"Escape", 1},  {"Tab", 15},
        {"Return", 28},  {"BackSpace", 14}, {"Up", 103},   {"Down", 108},  {"Left", 105},
        {"Right", 106},  {"Home", 102},     {"End", 107},  {"Delete", 111}, {"Print", 99},
        {"space", 57},   {"F10", 68}};
    if (named.contains(name))
        return {named.value(name)};
    if (name.size() != 1)
        return {};
    static const QString rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
    static const QString shifted_rows[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
    static const uint32_t first_codes[] = {2, 16, 30, 44};
    for (int row = 0; row < 4; ++row) {
        if (rows[row].contains(name.at(0)))
            return {first_codes[row] + uint32_t(rows[row].indexOf(name.at(0)))};
        if (shifted_rows[row].contains(name.at(0)))
            return {first_codes[row] + uint32_t(shifted_rows[row].indexOf(name.at(0))), true};
    }
    if (name == " ")
        return {57};
    return {};
}

bool press_together(FakeInput& input, QList<uint32_t> codes)
{
    for (uint32_t code : codes)
        if (!input.key(code, true))
            return false;
    for (int i = codes.size() - 1; i >= 0; --i)
        if (!input.key(codes.at(i), false))
            return false;
    QThread::msleep(40);
    return true;
}

bool keys(FakeInput& input, const QStringList& combos, QString* error)
{
    for (const QString& combo : combos) {
        QList<uint32_t> codes;
        for (const QString& part : combo.split('+')) {
            const KeyCode key = key_code(part);
            if (!key.code) {
                *error = "unknown key " + part;
                return false;
            }
            if (key.shifted)
                codes << 42;
            codes << key.code;
        }
        if (!press_together(input, codes))
            return false;
    }
    return true;
}

bool type(FakeInput& input, const QString& text, QString* error)
{
    for (const QChar c : text) {
        const KeyCode key = key_code(QString(c));
        if (!key.code) {
            *error = QString("no key types '%1'").arg(c);
            return false;
        }
        if (!press_together(input, key.shifted ? QList<uint32_t>{42, key.code} : QList<uint32_t>{key.code}))
            return false;
    }
    return true;
}

// Everything a pipe's read end gives until its writer closes it (or 5 s of silence).
QByteArray read_all(int fd)
{
    QByteArray data;
    char chunk[65536];
    pollfd wait = {fd, POLLIN, 0};
    while (poll(&wait, 1, 5000) > 0) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        data.append(chunk, int(n));
    }
    return data;
}

bool shot(const QString& file, QString* error)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = "no pipe";
        return false;
    }
    QByteArray pixels;
    std::thread reader([&] { pixels = read_all(fds[0]); });
    QDBusMessage reply;
    {
        // The message's copy of the descriptor must go before the reading can end.
        QDBusMessage call = QDBusMessage::createMethodCall("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                                           "org.kde.KWin.ScreenShot2", "CaptureWorkspace");
        const QVariantMap options = {{"native-resolution", true}, {"include-cursor", false}};
        call << options << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
        reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 10000);
    }
    close(fds[1]);
    reader.join();
    close(fds[0]);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        *error = reply.errorMessage();
        return false;
    }
    const QVariantMap results = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const int width = results.value("width").toInt(), height = results.value("height").toInt();
    const int stride = results.value("stride").toInt();
    const auto format = QImage::Format(results.value("format").toInt());
    if (width <= 0 || height <= 0 || pixels.size() < qsizetype(stride) * height) {
        *error = QString("a short picture (%1 bytes for %2x%3)").arg(pixels.size()).arg(width).arg(height);
        return false;
    }
    const QImage picture(reinterpret_cast<const uchar*>(pixels.constData()), width, height, stride, format);
    return picture.convertToFormat(QImage::Format_RGB32).save(file, "PNG") ||
           (*error = "could not write " + file, false);
}

class Picture : public QRasterWindow {
public:
    explicit Picture(const QImage& image) : _image(image) { setFlag(Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The picture over the whole window: one to one where it has the window's
        // device pixels.
        QPainter painter(this);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), _image);
    }

private:
    QImage _image;
};

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    FakeInput input;
    QString error;
    if (!input.connect(&error)) {
        std::cout << "error " << error.toStdString() << std::endl;
        return 1;
    }
    std::cout << "ok" << std::endl;
    Picture* shown = nullptr;
    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        const QString command = QString::fromStdString(line);
        const QString verb = command.section(' ', 0, 0), rest = command.section(' ', 1);
        error.clear();
        bool ok = false;
        if (verb == "show") {
            delete shown;
            shown = new Picture(QImage(rest));
            shown->showFullScreen();
            ok = true;
        } else if (verb == "move") {
            ok = input.move_to(rest.section(' ', 0, 0).toDouble(), rest.section(' ', 1, 1).toDouble());
        } else if (verb == "button" && (rest == "down" || rest == "up")) {
            ok = input.left_button(rest == "down");
        } else if (verb == "key") {
            ok = keys(input, rest.split(' ', Qt::SkipEmptyParts), &error);
        } else if (verb == "type") {
            ok = type(input, rest, &error);
        } else if (verb == "shot") {
            ok = shot(rest, &error);
        } else {
            error = "unknown command " + verb;
        }
        std::cout << (ok ? std::string("ok") : "error " + error.toStdString()) << std::endl;
    });
    return app.exec();
}
