#include "platform/program_windows.h"

#include "common/geometry.h"
#include "platform/x11_connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QScreen>
#include <QtEndian>

#include <cstring>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// ---- sway: its IPC socket ----

QString sway_socket()
{
    return qEnvironmentVariable("SWAYSOCK");
}

// A whole read from fd within timeout_ms of quiet; false at the end or a failure.
bool read_all(int fd, char* into, size_t bytes, int timeout_ms)
{
    while (bytes > 0) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, timeout_ms) <= 0)
            return false;
        const ssize_t got = ::read(fd, into, bytes);
        if (got <= 0)
            return false;
        into += got;
        bytes -= size_t(got);
    }
    return true;
}

// GET_TREE over the IPC socket: "i3-ipc", the payload's length and the message
// type, both 32-bit in the machine's order; the answer comes the same way.
std::optional<QByteArray> sway_tree()
{
    const QByteArray path = QFile::encodeName(sway_socket());
    sockaddr_un address{};
    if (path.size() >= int(sizeof address.sun_path))
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<QByteArray> tree;
    constexpr quint32 GET_TREE = 4;
    char ask[14] = {'i', '3', '-', 'i', 'p', 'c'};
    const quint32 header[2] = {0, GET_TREE};
    std::memcpy(ask + 6, header, sizeof header);
    char answer[14];
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::write(fd, ask, sizeof ask) == ssize_t(sizeof ask) && read_all(fd, answer, sizeof answer, 2000) &&
        std::memcmp(answer, "i3-ipc", 6) == 0) {
        quint32 length = 0;
        std::memcpy(&length, answer + 6, 4);
        QByteArray payload(int(length), Qt::Uninitialized);
        if (length < (64u << 20) && read_all(fd, payload.data(), length, 2000))
            tree = payload;
    }
    ::close(fd);
    return tree;
}

QRect json_rect(const QJsonObject& o)
{
    return QRect(o.value("x").toInt(), o.value("y").toInt(), o.value("width").toInt(), o.value("height").toInt());
}

// Views under node: tiled ones into tiled, floating ones (and those under them) into floating.
void collect_views(const QJsonObject& node, qint64 own_pid, bool floating, QVector<QRect>& tiled,
                   QVector<QRect>& floated)
{
    const bool view = node.contains("pid") && (node.value("app_id").isString() || node.contains("window_properties"));
    if (view && node.value("visible").toBool() && qint64(node.value("pid").toDouble()) != own_pid) {
        const QRect rect = json_rect(node.value("rect").toObject());
        if (!rect.isEmpty())
            (floating ? floated : tiled).append(rect);
    }
    for (const QJsonValue child : node.value("nodes").toArray())
        collect_views(child.toObject(), own_pid, floating, tiled, floated);
    for (const QJsonValue child : node.value("floating_nodes").toArray())
        collect_views(child.toObject(), own_pid, true, tiled, floated);
}

// ---- X11: the window manager's own properties ----

// The window manager's atoms this reads, asked for together once a run: the program
// keeps one connection, on which they never change.
struct NetAtoms {
    xcb_atom_t stacking, pid, state, hidden, type, dock, desktop, extents;
};

const NetAtoms& net_atoms(xcb_connection_t* c)
{
    static const NetAtoms atoms = [c]() {
        const char* names[] = {"_NET_CLIENT_LIST_STACKING", "_NET_WM_PID",           "_NET_WM_STATE",
                               "_NET_WM_STATE_HIDDEN",      "_NET_WM_WINDOW_TYPE",   "_NET_WM_WINDOW_TYPE_DOCK",
                               "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_FRAME_EXTENTS"};
        xcb_intern_atom_cookie_t asked[8];
        for (int i = 0; i < 8; ++i)
            asked[i] = xcb_intern_atom(c, 0, uint16_t(strlen(names[i])), names[i]);
        xcb_atom_t got[8];
        for (int i = 0; i < 8; ++i) {
            std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
                xcb_intern_atom_reply(c, asked[i], nullptr), &free);
            got[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        return NetAtoms{got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7]};
    }();
    return atoms;
}

// A property's 32-bit values (windows, atoms, cardinals); empty when it is not there.
QVector<quint32> property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 4096), nullptr), &free);
    QVector<quint32> values;
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

// Device pixels of the X screen to Qt's global coordinates, through the screen that
// holds the rectangle's centre.
QRect to_global(const QRect& device)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect on_device = screen_device_rect(screen);
        if (!on_device.contains(device.center()))
            continue;
        const qreal dpr = screen->devicePixelRatio();
        const QPointF at = QPointF(screen->geometry().topLeft()) + QPointF(device.topLeft() - on_device.topLeft()) / dpr;
        return QRectF(at, QSizeF(device.size()) / dpr).toAlignedRect();
    }
    return device;
}

std::optional<QVector<QRect>> x11_windows()
{
    xcb_connection_t* c = x11_connection();
    if (!c)
        return std::nullopt;
    const xcb_window_t root = x11_root_window();
    const xcb_atom_t cardinal = XCB_ATOM_CARDINAL, window_type = XCB_ATOM_WINDOW, atom_type = XCB_ATOM_ATOM;
    const NetAtoms& a = net_atoms(c);
    const QVector<quint32> stack = property(c, root, a.stacking, window_type);
    const xcb_atom_t pid = a.pid, state = a.state, hidden = a.hidden, type = a.type, dock = a.dock,
                     desktop = a.desktop, extents = a.extents;
    const quint32 own = quint32(QCoreApplication::applicationPid());
    QVector<QRect> windows;
    for (const quint32 w : stack) {
        if (property(c, w, pid, cardinal).value(0) == own || property(c, w, state, atom_type).contains(hidden))
            continue;
        const QVector<quint32> types = property(c, w, type, atom_type);
        if (types.contains(dock) || types.contains(desktop))
            continue;
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr), &free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> at(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr), &free);
        if (!geometry || !at)
            continue;  // gone meanwhile
        QRect frame(at->dst_x, at->dst_y, geometry->width, geometry->height);
        const QVector<quint32> e = property(c, w, extents, cardinal);  // left, right, top, bottom
        if (e.size() == 4)
            frame.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
        windows.append(to_global(frame));
    }
    return windows;
}

}  // namespace

bool program_windows_offered()
{
    if (!sway_socket().isEmpty())
        return true;
    return on_x11() && qEnvironmentVariable("XDG_SESSION_TYPE") != QLatin1String("wayland") &&
           !qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

std::optional<QVector<QRect>> program_windows()
{
    if (!program_windows_offered())
        return std::nullopt;
    if (!sway_socket().isEmpty()) {
        const std::optional<QByteArray> tree = sway_tree();
        if (!tree)
            return std::nullopt;
        return sway_tree_windows(*tree, QCoreApplication::applicationPid());
    }
    return x11_windows();
}

QVector<QRect> sway_tree_windows(const QByteArray& tree, qint64 own_pid)
{
    QVector<QRect> tiled, floated;
    collect_views(QJsonDocument::fromJson(tree).object(), own_pid, false, tiled, floated);
    return tiled + floated;
}

std::optional<int> topmost_window_at(const QVector<QRect>& windows, const QPoint& p)
{
    for (int i = windows.size() - 1; i >= 0; --i)
        if (windows[i].contains(p))
            return i;
    return std::nullopt;
}
