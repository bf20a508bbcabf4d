// The loupe: the frozen picture round the pointer, enlarged, with a cross on the
// pixel under it and that pixel's place; and the arrow keys that move the pointer a
// device pixel at a time.
#include "capture/overlay_geometry.h"
#include "capture/snip_overlay.h"
#include "common/settings_file.h"
#include "common/theme.h"
#include "common/trace.h"
#include "platform/desktop.h"

#include <QCursor>
#include <QPainter>
#include <QSettings>

namespace {
const QString LOUPE_KEY = QStringLiteral("overlay/loupe");
constexpr int PLACE_LINE = 22;  // the place's line under the picture
}  // namespace

bool load_loupe_choice(const QString& path)
{
    if (path.isEmpty())
        return false;
    return QSettings(path, QSettings::IniFormat).value(LOUPE_KEY, false).toBool();
}

namespace {
// The choice as last read or made, for the settings file it belongs to: read once,
// not on every capture's way to the screen.
struct KeptChoice {
    QString path;
    bool on = false;
    bool read = false;
};
KeptChoice& kept_choice()
{
    static KeptChoice kept;
    return kept;
}
}  // namespace

bool remembered_loupe_choice(const QString& path)
{
    KeptChoice& kept = kept_choice();
    if (!kept.read || kept.path != path)
        kept = {path, load_loupe_choice(path), true};
    return kept.on;
}

bool save_loupe_choice(bool on, const QString& path)
{
    return write_settings(
        path, [on](QSettings& file) { file.setValue(LOUPE_KEY, on); }, "the loupe's choice lasts this run only");
}

bool SnipOverlay::loupe_shown() const
{
    return (_loupe_on || _loupe_for_keys) && _pointer && _screen_pixmap &&
           (mode == RECTANGULAR || mode == FREEFORM);
}

// Overlay coordinates: the picture, its frame and the place's line.
QRegion SnipOverlay::_loupe_area() const
{
    if (!loupe_shown())
        return QRegion();
    const QRect box = loupe_box(*_pointer, size());
    return QRegion(box.adjusted(-3, -3, 3, PLACE_LINE + 3));
}

void SnipOverlay::_pointer_moved(const QPointF& pos)
{
    const QRegion before = _loupe_area();
    _pointer = pos;
    if (!before.isEmpty() || loupe_shown())
        update(before | _loupe_area());
}

void SnipOverlay::_toggle_loupe()
{
    const QRegion before = _loupe_area();
    _loupe_on = !_loupe_on;
    _loupe_for_keys = false;
    if (!_pointer)
        _pointer = QPointF(mapFromGlobal(QCursor::pos()));
    const QString path = Desktop::current().settings_file();
    save_loupe_choice(_loupe_on, path);
    kept_choice() = {path, _loupe_on, true};
    update(before | _loupe_area());
}

// Device pixels: the pointer moved, and what it does there done as a move would.
void SnipOverlay::_move_pointer_by(int dx, int dy)
{
    const qreal dpr = _screen_pixmap ? _screen_pixmap->devicePixelRatio() : 1.0;
    const QPointF from = _pointer.value_or(QPointF(mapFromGlobal(QCursor::pos())));
    const QPointF to = _on_screen(from + QPointF(dx, dy) / dpr);
    // The real pointer follows where the desktop lets a program move it (not Wayland);
    // the overlay goes on from the exact place either way.
    QCursor::setPos(mapToGlobal(to.toPoint()));
    if (_mode().move)
        (this->*_mode().move)(to);
    _loupe_for_keys = true;
    _pointer_moved(to);
}

// Overlay coordinates; the picture's device pixels in the source.
void SnipOverlay::_draw_loupe(QPainter& p)
{
    const QPointF at = *_pointer;
    const qreal dpr = _screen_pixmap->devicePixelRatio();
    const QRect box = loupe_box(at, size());
    const QRect source = loupe_source(at, dpr);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(box, Qt::black);  // what lies past the screen's edge
    const QRect on_picture = source & QRect(QPoint(0, 0), _screen_pixmap->size());
    const QRect target(box.topLeft() + (on_picture.topLeft() - source.topLeft()) * LOUPE_ZOOM,
                       on_picture.size() * LOUPE_ZOOM);
    p.drawPixmap(target, *_screen_pixmap, on_picture);
    // The pixel under the pointer, ringed in both colours so it shows on any picture.
    const QRect centre(box.topLeft() + QPoint(LOUPE_SPAN / 2, LOUPE_SPAN / 2) * LOUPE_ZOOM,
                       QSize(LOUPE_ZOOM, LOUPE_ZOOM));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(centre.adjusted(-1, -1, 0, 0));
    p.setPen(QPen(QColor(OLIVE_ACCENT), 1));
    p.drawRect(centre.adjusted(-2, -2, 1, 1));
    p.setPen(QPen(QColor(OLIVE_ACCENT), 2));
    p.drawRect(box.adjusted(-1, -1, 0, 0));
    // Its place, in the picture's own pixels.
    const QPoint place = source.center();
    const QRect line(box.left() - 1, box.bottom() + 1, box.width() + 2, PLACE_LINE);
    p.fillRect(line, QColor(OLIVE_ACCENT));
    p.setPen(Qt::white);
    p.setFont(dimension_label_font());
    p.drawText(line, Qt::AlignCenter, QStringLiteral("%1, %2").arg(place.x()).arg(place.y()));
    p.restore();
}
