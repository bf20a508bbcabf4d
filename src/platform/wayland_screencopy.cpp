#include "platform/wayland_screencopy.h"

#include "platform/memory.h"
#include "platform/screencopy_protocol.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTransform>

#include <wayland-client.h>

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

enum : uint32_t { REQ_CAPTURE_OUTPUT = 0, REQ_COPY = 0, REQ_FRAME_DESTROY = 1 };
constexpr uint32_t FLAG_Y_INVERT = 1;
// wl_shm's four-character codes (ARGB8888 and XRGB8888 are 0 and 1).
constexpr uint32_t ABGR8888 = 0x34324241, XBGR8888 = 0x34324258;

// ---- the connection, its outputs and buffers --------------------------------------

struct Output {
    wl_output* output = nullptr;
    uint32_t id = 0;
    QString name;
    QPoint position;
    int32_t transform = WL_OUTPUT_TRANSFORM_NORMAL;
    QSize mode;  // its current mode, as its buffers are (not turned)
};

// One output's memory shared with the compositor, kept for the next copy while no
// picture uses it.
struct Buffer {
    wl_buffer* buffer = nullptr;
    void* memory = nullptr;
    size_t bytes = 0;
    uint32_t width = 0, height = 0, stride = 0, format = 0;
    int users = 0;      // pictures that show it
    bool kept = true;   // still the one its output's next copy goes into
};

struct Connection {
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    wl_proxy* manager = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;
    bool outputs_added = false;
    std::map<QString, Buffer*> buffers;  // by output name
};

void on_geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                 const char*, const char*, int32_t transform)
{
    auto* output = static_cast<Output*>(data);
    output->position = QPoint(x, y);
    output->transform = transform;
}
void on_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output*>(data)->mode = QSize(width, height);
}
void on_done(void*, wl_output*) {}
void on_scale(void*, wl_output*, int32_t) {}
void on_name(void* data, wl_output*, const char* name)
{
    static_cast<Output*>(data)->name = QString::fromUtf8(name);
}
void on_description(void*, wl_output*, const char*) {}
const wl_output_listener OUTPUT_LISTENER = {on_geometry, on_mode, on_done, on_scale, on_name, on_description};

void on_global(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t version)
{
    auto* c = static_cast<Connection*>(data);
    if (std::strcmp(interface, SCREENCOPY_MANAGER_INTERFACE.name) == 0 && !c->manager) {
        c->manager = static_cast<wl_proxy*>(
            wl_registry_bind(registry, id, &SCREENCOPY_MANAGER_INTERFACE, std::min<uint32_t>(version, 3)));
    } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !c->shm) {
        c->shm = static_cast<wl_shm*>(wl_registry_bind(registry, id, &wl_shm_interface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0) {
        auto& output = c->outputs.emplace_back(std::make_unique<Output>());
        output->id = id;
        output->output = static_cast<wl_output*>(
            wl_registry_bind(registry, id, &wl_output_interface, std::min<uint32_t>(version, 4)));
        wl_output_add_listener(output->output, &OUTPUT_LISTENER, output.get());
        c->outputs_added = true;
    }
}

void on_global_remove(void* data, wl_registry*, uint32_t id)
{
    auto& outputs = static_cast<Connection*>(data)->outputs;
    for (auto it = outputs.begin(); it != outputs.end(); ++it) {
        if ((*it)->id == id) {
            wl_output_destroy((*it)->output);
            outputs.erase(it);
            return;
        }
    }
}
const wl_registry_listener REGISTRY_LISTENER = {on_global, on_global_remove};

// Made at the first question and kept for the run: its outputs are bound once and
// follow the desktop's changes. Null where there is no screen copy.
Connection* connection()
{
    static Connection* made = []() -> Connection* {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            return nullptr;
        wl_display* display = wl_display_connect(nullptr);
        if (!display)
            return nullptr;
        auto* c = new Connection;
        c->display = display;
        c->registry = wl_display_get_registry(display);
        wl_registry_add_listener(c->registry, &REGISTRY_LISTENER, c);
        wl_display_roundtrip(display);  // the globals
        wl_display_roundtrip(display);  // the outputs' descriptions
        c->outputs_added = false;
        if (!c->manager || !c->shm) {
            wl_display_disconnect(display);
            c->outputs.clear();
            delete c;
            return nullptr;
        }
        return c;
    }();
    return made;
}

void free_buffer(Buffer* b)
{
    wl_buffer_destroy(b->buffer);
    munmap(b->memory, b->bytes);
    delete b;
}

void picture_gone(void* info)
{
    auto* b = static_cast<Buffer*>(info);
    if (--b->users == 0 && !b->kept)
        free_buffer(b);
}

void let_go(Buffer* b)
{
    b->kept = false;
    if (b->users == 0)
        free_buffer(b);
}

Buffer* new_buffer(Connection* c, uint32_t width, uint32_t height, uint32_t stride, uint32_t format)
{
    const size_t bytes = size_t(stride) * height;
    const int fd = memfd_create("velquin-screen", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    void* memory = MAP_FAILED;
    if (ftruncate(fd, off_t(bytes)) == 0)
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(c->shm, fd, int32_t(bytes));
    auto* b = new Buffer;
    b->buffer = wl_shm_pool_create_buffer(pool, 0, int32_t(width), int32_t(height), int32_t(stride), format);
    wl_shm_pool_destroy(pool);  // the buffer keeps what it needs of it
    close(fd);
    b->memory = memory;
    b->bytes = bytes;
    b->width = width;
    b->height = height;
    b->stride = stride;
    b->format = format;
    return b;
}

// The output's kept buffer when it fits and no picture shows it, else a new one.
Buffer* buffer_for(Connection* c, const QString& key, uint32_t w, uint32_t h, uint32_t stride,
                   uint32_t format)
{
    Buffer*& b = c->buffers[key];
    if (b && b->users == 0 && b->width == w && b->height == h && b->stride == stride && b->format == format)
        return b;
    if (b)
        let_go(b);
    b = new_buffer(c, w, h, stride, format);
    return b;
}

QImage::Format image_format(uint32_t format)
{
    switch (format) {
    case WL_SHM_FORMAT_ARGB8888:
    case WL_SHM_FORMAT_XRGB8888:
        return QImage::Format_RGB32;
    case ABGR8888:
    case XBGR8888:
        return QImage::Format_RGBX8888;
    default:
        return QImage::Format_Invalid;
    }
}

// ---- one copy of one output ------------------------------------------------------

struct Frame {
    Connection* c = nullptr;
    const Output* output = nullptr;
    wl_proxy* proxy = nullptr;
    uint32_t version = 1;
    uint32_t format = 0, width = 0, height = 0, stride = 0, flags = 0;
    bool shm_offered = false;
    Buffer* buffer = nullptr;
    enum { Waiting, Copying, Ready, Failed } state = Waiting;
    QString failure;
};

void fail(Frame* f, const QString& why)
{
    f->state = Frame::Failed;
    f->failure = why;
}

// Once the compositor has said what buffer it takes: one of ours, in a format we read.
void start_copy(Frame* f)
{
    if (f->state != Frame::Waiting)
        return;
    if (!f->shm_offered)
        return fail(f, QStringLiteral("no shared-memory buffer offered"));
    if (image_format(f->format) == QImage::Format_Invalid)
        return fail(f, QStringLiteral("buffer format 0x%1 not read").arg(f->format, 0, 16));
    f->buffer = buffer_for(f->c, f->output->name, f->width, f->height, f->stride, f->format);
    if (!f->buffer)
        return fail(f, QStringLiteral("no shared memory for the copy"));
    wl_proxy_marshal(f->proxy, REQ_COPY, f->buffer->buffer);
    f->state = Frame::Copying;
}

void on_buffer(void* data, wl_proxy*, uint32_t format, uint32_t width, uint32_t height, uint32_t stride)
{
    auto* f = static_cast<Frame*>(data);
    f->format = format;
    f->width = width;
    f->height = height;
    f->stride = stride;
    f->shm_offered = true;
    if (f->version < 3)  // no buffer_done to wait for
        start_copy(f);
}
void on_flags(void* data, wl_proxy*, uint32_t flags) { static_cast<Frame*>(data)->flags = flags; }
void on_ready(void* data, wl_proxy*, uint32_t, uint32_t, uint32_t)
{
    static_cast<Frame*>(data)->state = Frame::Ready;
}
void on_failed(void* data, wl_proxy*) { fail(static_cast<Frame*>(data), QStringLiteral("the compositor answered failed")); }
void on_damage(void*, wl_proxy*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void on_linux_dmabuf(void*, wl_proxy*, uint32_t, uint32_t, uint32_t) {}
void on_buffer_done(void* data, wl_proxy*) { start_copy(static_cast<Frame*>(data)); }

struct FrameListener {
    void (*buffer)(void*, wl_proxy*, uint32_t, uint32_t, uint32_t, uint32_t);
    void (*flags)(void*, wl_proxy*, uint32_t);
    void (*ready)(void*, wl_proxy*, uint32_t, uint32_t, uint32_t);
    void (*failed)(void*, wl_proxy*);
    void (*damage)(void*, wl_proxy*, uint32_t, uint32_t, uint32_t, uint32_t);
    void (*linux_dmabuf)(void*, wl_proxy*, uint32_t, uint32_t, uint32_t);
    void (*buffer_done)(void*, wl_proxy*);
};
const FrameListener FRAME_LISTENER = {on_buffer, on_flags, on_ready, on_failed,
                                      on_damage, on_linux_dmabuf, on_buffer_done};

// Reads the compositor's answers until every frame is done or time runs out.
bool wait_for(Connection* c, const std::vector<std::unique_ptr<Frame>>& frames, int timeout_ms)
{
    QElapsedTimer clock;
    clock.start();
    const auto pending = [&frames]() {
        return std::any_of(frames.begin(), frames.end(), [](const auto& f) {
            return f->state == Frame::Waiting || f->state == Frame::Copying;
        });
    };
    while (pending()) {
        while (wl_display_prepare_read(c->display) != 0)
            wl_display_dispatch_pending(c->display);
        wl_display_flush(c->display);
        pollfd fd{wl_display_get_fd(c->display), POLLIN, 0};
        const int left = timeout_ms - int(clock.elapsed());
        if (left <= 0 || poll(&fd, 1, left) <= 0) {
            wl_display_cancel_read(c->display);
            return false;
        }
        if (wl_display_read_events(c->display) < 0)
            return false;
        wl_display_dispatch_pending(c->display);
    }
    return true;
}

// The copied pixels as the output shows them: upright, turned as the output is.
QImage picture_of(const Frame& f, qreal logical_width)
{
    Buffer* b = f.buffer;
    // Screens are opaque: the unused byte (or an alpha the compositor leaves at 0)
    // is made 0xff, as Qt's opaque formats require.
    auto* pixels = static_cast<quint32*>(b->memory);
    for (size_t i = 0, n = b->bytes / 4; i < n; ++i)
        pixels[i] |= 0xff000000u;
    ++b->users;
    QImage picture(static_cast<uchar*>(b->memory), int(b->width), int(b->height), int(b->stride),
                   image_format(b->format), picture_gone, b);
    if (f.flags & FLAG_Y_INVERT)
        picture = picture.mirrored(false, true);
    const int turn = f.output->transform % 4;  // quarter turns; 4 to 7 are mirrored first
    if (f.output->transform >= WL_OUTPUT_TRANSFORM_FLIPPED)
        picture = picture.mirrored(true, false);
    if (turn != 0)
        picture = picture.transformed(QTransform().rotate(90.0 * turn));
    // Now, while the picture is its memory's only user: later it would copy.
    picture.setDevicePixelRatio(logical_width > 0 ? picture.width() / logical_width : 1.0);
    return picture;
}

// Brings the outputs up to date: the desktop may have added or removed some.
void follow_outputs(Connection* c)
{
    wl_display_roundtrip(c->display);
    if (std::exchange(c->outputs_added, false))
        wl_display_roundtrip(c->display);  // the new ones' descriptions
}

// The output that shows screen; null when none does.
const Output* output_for(const Connection* c, const QScreen* screen)
{
    QVector<QString> names;
    QVector<QPoint> positions;
    for (const auto& output : c->outputs) {
        names.append(output->name);
        positions.append(output->position);
    }
    const int i = output_of_screen(names, positions, screen->name(), screen->geometry().topLeft());
    return i < 0 ? nullptr : c->outputs[size_t(i)].get();
}

}  // namespace

bool screencopy_offered()
{
    return connection() != nullptr;
}

int output_of_screen(const QVector<QString>& names, const QVector<QPoint>& positions,
                     const QString& name, const QPoint& position)
{
    if (!name.isEmpty() && names.contains(name))
        return names.indexOf(name);
    // Without a name, the position tells only when one output has it.
    if (positions.count(position) == 1)
        return positions.indexOf(position);
    return -1;
}

QHash<const QScreen*, QImage> copy_screens(const QList<QScreen*>& screens, int timeout_ms,
                                           QString* failure)
{
    Connection* c = connection();
    if (!c) {
        *failure = QStringLiteral("the desktop offers no screen copy");
        return {};
    }
    follow_outputs(c);
    std::vector<std::unique_ptr<Frame>> frames;
    for (const QScreen* screen : screens) {
        const Output* output = output_for(c, screen);
        if (!output) {
            *failure = QStringLiteral("no output for screen %1").arg(screen->name());
            return {};
        }
        auto& f = frames.emplace_back(std::make_unique<Frame>());
        f->c = c;
        f->output = output;
        // The pointer left out, as on X11: a snip is what lies under it.
        f->proxy = wl_proxy_marshal_constructor(c->manager, REQ_CAPTURE_OUTPUT, &SCREENCOPY_FRAME_INTERFACE,
                                                nullptr, 0, f->output->output);
        f->version = wl_proxy_get_version(f->proxy);
        wl_proxy_add_listener(f->proxy, reinterpret_cast<void (**)(void)>(const_cast<FrameListener*>(&FRAME_LISTENER)),
                              f.get());
    }
    const bool answered = wait_for(c, frames, timeout_ms);
    QHash<const QScreen*, QImage> pictures;
    for (size_t i = 0; i < frames.size(); ++i) {
        Frame& f = *frames[i];
        if (f.state == Frame::Ready && answered)
            pictures.insert(screens[int(i)], picture_of(f, screens[int(i)]->geometry().width()));
        else if (failure->isEmpty())
            *failure = f.state == Frame::Failed ? f.failure : QStringLiteral("no answer in time");
        wl_proxy_marshal(f.proxy, REQ_FRAME_DESTROY);
        wl_proxy_destroy(f.proxy);
    }
    wl_display_flush(c->display);
    if (pictures.size() != screens.size())
        return {};
    return pictures;
}

void prepare_screencopy_buffers(const QList<QScreen*>& screens)
{
    Connection* c = connection();
    if (!c)
        return;
    follow_outputs(c);
    for (const QScreen* screen : screens) {
        const Output* output = output_for(c, screen);
        if (!output || output->mode.isEmpty())
            continue;
        // As wlroots asks for it: its mode in XRGB8888, four bytes a pixel. Fresh memory
        // costs a page fault a page: now, during the wait, rather than in the copy.
        const auto w = uint32_t(output->mode.width()), h = uint32_t(output->mode.height());
        const Buffer* had = c->buffers[output->name];
        Buffer* b = buffer_for(c, output->name, w, h, w * 4, WL_SHM_FORMAT_XRGB8888);
        if (b && b != had)
            populate_memory(b->memory, b->bytes);
    }
}

void release_screencopy_buffers()
{
    Connection* c = connection();
    if (!c)
        return;
    for (auto& [name, buffer] : c->buffers)
        if (buffer)
            let_go(buffer);
    c->buffers.clear();
    wl_display_flush(c->display);
}
