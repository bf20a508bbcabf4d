#include "platform/x11_grab.h"

#include "common/geometry.h"
#include "platform/memory.h"
#include "platform/x11_connection.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <cstdlib>
#include <map>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

// Qt's own connection: the X server the program's windows are on, also when it was
// chosen with -display rather than $DISPLAY.
xcb_connection_t* connection(int* screen_number)
{
    *screen_number = x11_screen_number();
    return x11_connection();
}

xcb_screen_t* x_screen(xcb_connection_t* c, int number)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < number && it.rem; ++i)
        xcb_screen_next(&it);
    return it.rem ? it.data : nullptr;
}

// True for the usual 24-bit TrueColor root with 32-bit little-endian pixels, the
// layout QImage::Format_RGB32 reads directly.
bool plain_rgb32(xcb_connection_t* c, xcb_screen_t* s)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    if (s->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool bpp32 = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == 24)
            bpp32 = f.data->bits_per_pixel == 32;
    if (!bpp32)
        return false;
    for (auto d = xcb_screen_allowed_depths_iterator(s); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == s->root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000 &&
                       v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff;
        }
    }
    return false;
}

// One shared-memory segment that the X server writes the screen into and that the
// frozen picture then uses in place. First use of fresh memory costs a page fault
// per page on both sides (over 100 ms for a 4K screen here), so a segment is kept
// and written again by the next grab once nothing refers to its picture any more.
struct Segment {
    xcb_shm_seg_t id;
    void* memory;
    size_t bytes;
};

void release_segment(void* info)
{
    auto* segment = static_cast<Segment*>(info);
    // The last picture may outlive Qt's connection (a static at exit): then the server
    // has let go already.
    if (xcb_connection_t* c = x11_connection()) {
        xcb_shm_detach(c, segment->id);
        xcb_flush(c);
    }
    shmdt(segment->memory);
    delete segment;
}

Segment* new_segment(xcb_connection_t* c, size_t bytes)
{
    const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0)
        return nullptr;
    void* memory = shmat(id, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return nullptr;
    }
    const xcb_shm_seg_t seg = xcb_generate_id(c);
    xcb_generic_error_t* error = xcb_request_check(c, xcb_shm_attach_checked(c, seg, uint32_t(id), 0));
    shmctl(id, IPC_RMID, nullptr);  // gone once both sides have let go
    if (error) {
        std::free(error);
        shmdt(memory);
        return nullptr;
    }
    return new Segment{seg, memory, bytes};
}

// The picture and segment kept for one screen, by the screen's name: every screen
// has its own, since the pictures of all screens are held at once during a capture.
struct Kept {
    QImage picture;
    Segment* segment = nullptr;
};

std::map<QString, Kept>& kept_buffers()
{
    static std::map<QString, Kept> kept;
    return kept;
}

enum class Prepared { None, Kept, Fresh };

// The kept picture wrapping the kept segment, ready for the server to write a
// screen of device_size into. If anything still holds the picture, the server must
// not write there: a new segment takes its place, and the old one is released with
// the last picture that uses it. None when no segment can be had.
Prepared prepare_kept_picture(xcb_connection_t* c, Kept& buffer, const QSize& device_size,
                              qreal dpr)
{
    const size_t bytes = size_t(device_size.width()) * size_t(device_size.height()) * 4;
    QImage& kept = buffer.picture;
    Segment*& kept_segment = buffer.segment;
    if (!kept.isNull() && kept.isDetached() && kept.size() == device_size &&
        kept_segment->bytes == bytes)
        return Prepared::Kept;
    kept = QImage();
    kept_segment = new_segment(c, bytes);
    if (!kept_segment)
        return Prepared::None;
    kept = QImage(static_cast<uchar*>(kept_segment->memory), device_size.width(),
                  device_size.height(), device_size.width() * 4, QImage::Format_RGB32,
                  release_segment, kept_segment);
    kept.setDevicePixelRatio(dpr);  // now, while nothing shares it: later it would copy
    return Prepared::Fresh;
}

// Asks the server to write the root window's device rectangle into the segment.
xcb_shm_get_image_cookie_t ask_root_image(xcb_connection_t* c, xcb_screen_t* s,
                                          const QRect& device, const Segment& segment)
{
    return xcb_shm_get_image(c, s->root, int16_t(device.x()), int16_t(device.y()),
                             uint16_t(device.width()), uint16_t(device.height()), ~0u,
                             XCB_IMAGE_FORMAT_Z_PIXMAP, segment.id, 0);
}

// Has the server write the root window's device rectangle into the segment.
bool get_root_image(xcb_connection_t* c, xcb_screen_t* s, const QRect& device,
                    const Segment& segment)
{
    xcb_generic_error_t* error = nullptr;
    xcb_shm_get_image_reply_t* reply =
        xcb_shm_get_image_reply(c, ask_root_image(c, s, device, segment), &error);
    const bool ok = reply && !error && reply->depth == 24 && reply->size == segment.bytes;
    std::free(reply);
    std::free(error);
    return ok;
}

// RGB32 keeps its unused byte at 0xff; the server leaves it at 0.
void make_opaque(quint32* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        pixels[i] |= 0xff000000u;
}

// Where a grab through shared memory can happen: Qt's X connection, the screen's
// root, and its rectangle in device pixels. Null when this path cannot be used
// (another platform, no MIT-SHM, an unusual visual, an empty screen).
struct ShmTarget {
    xcb_connection_t* c = nullptr;
    xcb_screen_t* s = nullptr;
    QRect device;
};

ShmTarget shm_target(QScreen* screen)
{
    if (!screen || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    int number = 0;
    xcb_connection_t* c = connection(&number);
    if (!c)
        return {};
    const xcb_query_extension_reply_t* shm = xcb_get_extension_data(c, &xcb_shm_id);
    xcb_screen_t* s = x_screen(c, number);
    const QRect device = screen_device_rect(screen);
    if (!shm || !shm->present || !s || !plain_rgb32(c, s) || device.isEmpty())
        return {};
    return {c, s, device};
}

}  // namespace

void release_grab_buffer()
{
    kept_buffers().clear();  // a picture still in use keeps its segment
}

void prepare_grab_buffer(QScreen* screen)
{
    const ShmTarget t = shm_target(screen);
    if (!t.c)
        return;
    Kept& kept = kept_buffers()[screen->name()];
    if (prepare_kept_picture(t.c, kept, t.device.size(), screen->devicePixelRatio()) != Prepared::Fresh)
        return;
    // Fresh memory costs a page fault a page, on each side: a grab into it now, whose
    // picture nobody reads, leaves the real grab the speed of a kept buffer. The
    // server works on it on its own core while we map in our side.
    xcb_discard_reply(t.c, ask_root_image(t.c, t.s, t.device, *kept.segment).sequence);
    xcb_flush(t.c);
    populate_memory(kept.segment->memory, kept.segment->bytes);
}

QPixmap grab_screen_shm(QScreen* screen)
{
    const ShmTarget t = shm_target(screen);
    if (!t.c)
        return QPixmap();
    Kept& kept = kept_buffers()[screen->name()];
    if (prepare_kept_picture(t.c, kept, t.device.size(), screen->devicePixelRatio()) == Prepared::None)
        return QPixmap();
    Segment* segment = kept.segment;
    if (!get_root_image(t.c, t.s, t.device, *segment)) {
        kept = Kept();
        return QPixmap();
    }
    // Written through the raw memory: the kept picture is not shared here, and
    // bits() would not copy either.
    make_opaque(static_cast<quint32*>(segment->memory), segment->bytes / 4);
    return QPixmap::fromImage(kept.picture);  // shares the segment, no copy
}

bool x11_frame_on_screen(WId window)
{
    int screen_number = 0;
    xcb_connection_t* c = connection(&screen_number);
    if (!c || !window)
        return false;
    // The window manager's frame is the window's ancestor just below the root. Some
    // take the window out of the frame first and the frame off the screen later (a
    // minimise animation), and until then the frame may still show the window's pixels.
    xcb_window_t top = xcb_window_t(window);
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        top = parent;
    }
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, top), nullptr);
    const bool mapped = reply && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}
