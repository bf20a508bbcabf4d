#include "platform/kwin_screenshot.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <thread>

namespace {

const QString KWIN = QStringLiteral("org.kde.KWin");
const QString SCREENSHOT_PATH = QStringLiteral("/org/kde/KWin/ScreenShot2");
const QString SCREENSHOT = QStringLiteral("org.kde.KWin.ScreenShot2");

bool is_xrgb32(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

// What a pipe gives until its writer closes it, first into `into` (capacity bytes),
// the rest into overflow; stops after timeout_ms in all. Runs on a thread of its own
// while the D-Bus call waits: KWin may write before it answers, and a pipe holds
// only 64 KiB.
struct PipeReading {
    uchar* into = nullptr;
    qsizetype capacity = 0;
    qsizetype received = 0;
    QByteArray overflow;
    bool timed_out = false;

    void run(int fd, int timeout_ms)
    {
        QElapsedTimer clock;
        clock.start();
        char chunk[65536];
        for (;;) {
            const int left = int(timeout_ms - clock.elapsed());
            pollfd wait = {fd, POLLIN, 0};
            if (left <= 0 || poll(&wait, 1, left) <= 0) {
                timed_out = true;
                return;
            }
            const qsizetype room = capacity - received;
            const ssize_t n = room > 0 ? read(fd, into + received, size_t(room)) : read(fd, chunk, sizeof chunk);
            if (n <= 0)
                return;
            if (room > 0)
                received += n;
            else
                overflow.append(chunk, int(n));
        }
    }
};

// Asks KWin for the whole desktop, to be written into pipe. The message's own copy
// of the descriptor goes with it, before this returns: a copy left open would keep
// the reading from ever seeing the end.
QDBusMessage call_with_pipe(int pipe, int timeout_ms)
{
    QDBusMessage call = QDBusMessage::createMethodCall(KWIN, SCREENSHOT_PATH, SCREENSHOT,
                                                       QStringLiteral("CaptureWorkspace"));
    const QVariantMap options = {{QStringLiteral("native-resolution"), true},
                                 {QStringLiteral("include-cursor"), false}};
    call << options << QVariant::fromValue(QDBusUnixFileDescriptor(pipe));
    return QDBusConnection::sessionBus().call(call, QDBus::Block, timeout_ms);
}

}  // namespace

bool kwin_screenshot_offered()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(KWIN))
        return false;
    const QDBusMessage introspect = QDBusMessage::createMethodCall(
        KWIN, SCREENSHOT_PATH, QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    const QDBusMessage reply = bus.call(introspect, QDBus::Block, 2000);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toString().contains(SCREENSHOT);
}

QImage kwin_picture(const QVariantMap& answer, QByteArray pixels, QString* failure)
{
    const int width = answer.value(QStringLiteral("width")).toInt();
    const int height = answer.value(QStringLiteral("height")).toInt();
    const qsizetype stride = answer.value(QStringLiteral("stride")).toLongLong();
    const int format_code = answer.value(QStringLiteral("format")).toInt();
    if (format_code <= QImage::Format_Invalid || format_code >= QImage::NImageFormats) {
        *failure = QStringLiteral("unknown pixel format %1").arg(format_code);
        return QImage();
    }
    const auto format = QImage::Format(format_code);
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (width <= 0 || height <= 0 || stride * 8 < qsizetype(width) * depth || pixels.size() < stride * height) {
        *failure = QStringLiteral("%1 bytes for a %2x%3 picture of stride %4")
                       .arg(pixels.size()).arg(width).arg(height).arg(stride);
        return QImage();
    }
    // The picture keeps the bytes it lies on.
    auto* kept = new QByteArray(std::move(pixels));
    const QImage picture(reinterpret_cast<uchar*>(kept->data()), width, height, int(stride),
                         is_xrgb32(format) ? QImage::Format_RGB32 : format,
                         [](void* bytes) { delete static_cast<QByteArray*>(bytes); }, kept);
    return is_xrgb32(format) ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

QImage kwin_workspace_picture(int timeout_ms, QString* failure, bool* refused, QImage target)
{
    *refused = false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *failure = QStringLiteral("no pipe");
        return QImage();
    }
    if (target.format() != QImage::Format_RGB32)
        target = QImage();
    PipeReading reading;
    reading.into = target.isNull() ? nullptr : target.bits();
    reading.capacity = target.isNull() ? 0 : target.sizeInBytes();
    std::thread reader([&reading, fd = fds[0], timeout_ms] { reading.run(fd, timeout_ms); });

    const QDBusMessage reply = call_with_pipe(fds[1], timeout_ms);
    close(fds[1]);  // KWin holds its own copy; the reading ends when KWin closes that
    reader.join();
    close(fds[0]);

    if (reply.type() != QDBusMessage::ReplyMessage) {
        *failure = reply.errorMessage().isEmpty() ? QStringLiteral("no answer") : reply.errorMessage();
        // An answer that says no, not one that never came.
        const QDBusError error(reply);
        *refused = error.type() != QDBusError::NoReply && error.type() != QDBusError::Timeout &&
                   error.type() != QDBusError::TimedOut;
        return QImage();
    }
    if (reading.timed_out) {
        *failure = QStringLiteral("the pixels did not come in time");
        return QImage();
    }
    const QVariantMap answer = qdbus_cast<QVariantMap>(reply.arguments().value(0));
    const auto format = QImage::Format(answer.value(QStringLiteral("format")).toInt());
    const bool fits = !target.isNull() && reading.overflow.isEmpty() && reading.received == target.sizeInBytes() &&
                      answer.value(QStringLiteral("width")).toInt() == target.width() &&
                      answer.value(QStringLiteral("height")).toInt() == target.height() &&
                      answer.value(QStringLiteral("stride")).toLongLong() == target.bytesPerLine() && is_xrgb32(format);
    if (fits)
        return target;
    QByteArray pixels(reinterpret_cast<const char*>(reading.into), int(reading.received));
    pixels.append(reading.overflow);
    return kwin_picture(answer, std::move(pixels), failure);
}
