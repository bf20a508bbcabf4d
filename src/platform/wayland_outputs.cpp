#include "platform/wayland_outputs.h"

#include <QGuiApplication>
#include <QScreen>

#include <wayland-client.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// One wl_output as its events arrive.
struct OutputListening {
    wl_output* output = nullptr;
    WaylandOutput seen;
    bool turned = false;  // a quarter or three quarters turn: the mode's sides swap
};

void on_geometry(void* data, wl_output*, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                 const char*, const char*, int32_t transform)
{
    auto* listening = static_cast<OutputListening*>(data);
    listening->seen.position = QPoint(x, y);
    listening->turned = transform % 2 == 1;  // 90, 270 and their flipped forms
}

void on_mode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<OutputListening*>(data)->seen.pixels = QSize(width, height);
}

void on_done(void*, wl_output*) {}
void on_scale(void*, wl_output*, int32_t) {}

void on_name(void* data, wl_output*, const char* name)
{
    static_cast<OutputListening*>(data)->seen.name = QString::fromUtf8(name);
}

void on_description(void*, wl_output*, const char*) {}

const wl_output_listener output_listener = {on_geometry, on_mode,  on_done,
                                            on_scale,    on_name,  on_description};

using Listenings = std::vector<std::unique_ptr<OutputListening>>;

void on_global(void* data, wl_registry* registry, uint32_t id, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, wl_output_interface.name) != 0)
        return;
    auto& listenings = *static_cast<Listenings*>(data);
    auto& output = listenings.emplace_back(std::make_unique<OutputListening>());
    // Version 4 adds the output's name; 2 is enough for its mode and position.
    const uint32_t bound = std::min<uint32_t>(version, 4);
    output->output = static_cast<wl_output*>(wl_registry_bind(registry, id, &wl_output_interface, bound));
    wl_output_add_listener(output->output, &output_listener, output.get());
}

void on_global_remove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registry_listener = {on_global, on_global_remove};

}  // namespace

QVector<WaylandOutput> wayland_outputs()
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return {};
    // A short connection of our own (Qt's is out of reach of a public interface):
    // the desktop lists its outputs, describes them, and we leave.
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return {};
    Listenings listenings;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registry_listener, &listenings);
    // The first round trip lists the outputs, the second brings their descriptions.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    QVector<WaylandOutput> outputs;
    for (const auto& output : listenings) {
        WaylandOutput seen = output->seen;
        if (output->turned)
            seen.pixels.transpose();
        if (!seen.pixels.isEmpty())
            outputs.push_back(seen);
        wl_output_destroy(output->output);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return outputs;
}

qreal output_pixel_ratio(const QVector<WaylandOutput>& outputs, const QString& name,
                         const QPoint& position, const QSize& logical, qreal fallback)
{
    if (logical.isEmpty())
        return fallback;
    auto found = std::find_if(outputs.begin(), outputs.end(), [&](const WaylandOutput& o) {
        return !name.isEmpty() && o.name == name;
    });
    // Without a name, the position tells only when one output has it (sway gives
    // every output's position as 0,0 there).
    const auto at_position = [&](const WaylandOutput& o) { return o.position == position; };
    if (found == outputs.end() && std::count_if(outputs.begin(), outputs.end(), at_position) == 1)
        found = std::find_if(outputs.begin(), outputs.end(), at_position);
    if (found == outputs.end())
        return fallback;
    const qreal ratio = qreal(found->pixels.width()) / logical.width();
    // Both sides must tell the same scale, or this is not the screen's output.
    if (std::abs(found->pixels.height() - logical.height() * ratio) > 1.0)
        return fallback;
    return ratio;
}

qreal screen_pixel_ratio(const QVector<WaylandOutput>& outputs, const QScreen* screen)
{
    if (!screen)
        return 1.0;
    const QRect geometry = screen->geometry();
    return output_pixel_ratio(outputs, screen->name(), geometry.topLeft(), geometry.size(),
                              screen->devicePixelRatio());
}
