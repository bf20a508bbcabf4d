#include "widgets/style_band.h"

#include "common/theme.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {
const char* const WIDTH_TIPS[] = {"Grosor fino", "Grosor medio", "Grosor grueso"};
const char* const SIZE_TIPS[] = {"Tamaño pequeño", "Tamaño mediano", "Tamaño grande", "Tamaño muy grande"};
const char* const FILL_TIPS[] = {"Solo contorno", "Relleno", "Resaltado translúcido"};
const char* const COLOUR_TIPS[] = {"Azul marino", "Rojo", "Naranja", "Amarillo", "Verde", "Azul", "Blanco", "Negro"};
}  // namespace

StyleBand::StyleBand(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(HEIGHT);
    setFixedWidth(PILL);
    _closing = new QTimer(this);
    _closing->setSingleShot(true);
    _closing->setInterval(400);
    connect(_closing, &QTimer::timeout, this, [this]() { set_open(false); });
    hide();
}

void StyleBand::set_open(bool open)
{
    _open = open;
    setFixedWidth(open ? _open_width : PILL);
    update();
}

void StyleBand::show_for(const Shown& shown)
{
    _shown = shown;
    _lay_out();
    update();
}

// Band pixels, left to right: the subject, then each section that applies.
void StyleBand::_lay_out()
{
    _items.clear();
    _subject_rect = QRect(8, 0, SUBJECT - 8, HEIGHT);
    int x = _subject_rect.right() + 1;
    const int y = (HEIGHT - ITEM) / 2;
    auto section = [&](bool on, Kind kind, int count, const char* const* tips, const QString& suffix) {
        if (!on)
            return;
        for (int i = 0; i < count; ++i) {
            _items.append({kind, i, QRect(x, y, ITEM, ITEM), QString::fromUtf8(tips[i]) + suffix});
            x += ITEM + GAP;
        }
        x += SECTION_GAP - GAP;
    };
    const QString of = QStringLiteral(" (%1)").arg(_shown.subject);
    section(_shown.width, Kind::Width, 3, WIDTH_TIPS, of);
    section(_shown.size, Kind::Size, 4, SIZE_TIPS, of);
    section(_shown.fill, Kind::Fill, 3, FILL_TIPS, of);
    section(_shown.colour, Kind::Colour, 8, COLOUR_TIPS, of);
    if (_shown.colour) {
        x -= SECTION_GAP - GAP;
        _items.append({Kind::OtherColour, 0, QRect(x, y, ITEM, ITEM), QStringLiteral("Otro color…") + of});
        x += ITEM + GAP;
    }
    _open_width = x + 4;
    setFixedWidth(_open ? _open_width : PILL);
}

int StyleBand::_item_at(const QPoint& pos) const
{
    for (int i = 0; i < _items.size(); ++i)
        if (_items[i].rect.contains(pos))
            return i;
    return -1;
}

bool StyleBand::_is_current(const Item& item) const
{
    switch (item.kind) {
    case Kind::Width:
        return item.value == _shown.width_level;
    case Kind::Size:
        return item.value == _shown.size_level;
    case Kind::Fill:
        return Fill(item.value) == _shown.fill_kind;
    case Kind::Colour:
        return QColor(MARK_PALETTE[item.value]) == _shown.colour_now;
    case Kind::OtherColour:
        return false;
    }
    return false;
}

bool StyleBand::event(QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        _closing->stop();
        set_open(true);
    }
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int i = _item_at(help->pos());
        if (i >= 0)
            QToolTip::showText(help->globalPos(), _items[i].tip, this, _items[i].rect);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void StyleBand::mouseMoveEvent(QMouseEvent* event)
{
    const int i = _item_at(event->pos());
    if (i != _hovered) {
        _hovered = i;
        update();
    }
}

void StyleBand::leaveEvent(QEvent*)
{
    _hovered = -1;
    _closing->start();
    update();
}

void StyleBand::mousePressEvent(QMouseEvent* event)
{
    if (!_open) {
        set_open(true);
        return;
    }
    const int i = _item_at(event->pos());
    if (event->button() != Qt::LeftButton || i < 0)
        return;
    const Item item = _items[i];
    switch (item.kind) {
    case Kind::Width:
        emit width_chosen(item.value);
        break;
    case Kind::Size:
        emit size_chosen(item.value);
        break;
    case Kind::Fill:
        emit fill_chosen(Fill(item.value));
        break;
    case Kind::Colour:
        emit colour_chosen(QColor(MARK_PALETTE[item.value]));
        break;
    case Kind::OtherColour:
        emit other_colour_requested();
        break;
    }
}

void StyleBand::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(FLAT_SEP), 1));
    p.setBrush(QColor(FLAT_BG));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    if (!_open) {
        _paint_pill(p);
        return;
    }
    p.setPen(QColor(FLAT_TEXT));
    p.setFont(QFont(UI_FONT, 9));
    p.drawText(_subject_rect, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(_shown.subject, Qt::ElideRight, _subject_rect.width() - 4));
    for (int i = 0; i < _items.size(); ++i) {
        const Item& item = _items[i];
        if (_is_current(item) || i == _hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(_is_current(item) ? FLAT_BTN_PRESS : FLAT_BTN_HOVER));
            p.drawRoundedRect(item.rect, 5, 5);
        }
        _paint_item(p, item);
    }
}

// Band pixels: the colour the next mark takes (or a line of its width), and a sign
// that there is more.
void StyleBand::_paint_pill(QPainter& p) const
{
    const QPointF c(15, HEIGHT / 2.0);
    if (_shown.colour) {
        p.setPen(QPen(QColor(FLAT_SEP), 1));
        p.setBrush(_shown.colour_now);
        p.drawEllipse(c, 8, 8);
    } else {
        p.setPen(QPen(QColor(FLAT_TEXT), 1.5 + 2 * _shown.width_level, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(c.x() - 7, c.y()), QPointF(c.x() + 7, c.y()));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(FLAT_TEXT));
    p.drawPolygon(QPolygonF({QPointF(29, c.y() - 4), QPointF(33, c.y()), QPointF(29, c.y() + 4)}));
}

// Band pixels, each glyph inside its item's square.
void StyleBand::_paint_item(QPainter& p, const Item& item) const
{
    const QRectF r = item.rect;
    const QPointF c = r.center();
    const QColor ink(FLAT_TEXT), accent(FLAT_ACCENT_BG);
    p.save();
    switch (item.kind) {
    case Kind::Width: {
        const double widths[] = {1.5, 3.0, 5.5};
        p.setPen(QPen(ink, widths[item.value], Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(r.left() + 6, c.y()), QPointF(r.right() - 6, c.y()));
        break;
    }
    case Kind::Size: {
        QFont font(UI_FONT);
        font.setPixelSize(8 + 3 * item.value);
        font.setBold(true);
        p.setFont(font);
        p.setPen(ink);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case Kind::Fill: {
        const QRectF box = r.adjusted(6, 6, -6, -6);
        QColor inside = accent;
        inside.setAlpha(HIGHLIGHT_FILL_ALPHA);
        p.setPen(Fill(item.value) == Fill::Highlight ? QPen(Qt::NoPen) : QPen(accent, 1.5));
        p.setBrush(Fill(item.value) == Fill::Outline ? QBrush(Qt::NoBrush)
                                                      : QBrush(Fill(item.value) == Fill::Solid ? accent : inside));
        p.drawRect(box);
        break;
    }
    case Kind::Colour:
        p.setPen(QPen(QColor(_is_current(item) ? FLAT_ACCENT_BG : FLAT_SEP), _is_current(item) ? 2 : 1));
        p.setBrush(QColor(MARK_PALETTE[item.value]));
        p.drawEllipse(c, 7.5, 7.5);
        break;
    case Kind::OtherColour:
        p.setPen(ink);
        p.setFont(QFont(UI_FONT, 11));
        p.drawText(r.adjusted(0, -3, 0, 0), Qt::AlignCenter, QStringLiteral("…"));
        break;
    }
    p.restore();
}
