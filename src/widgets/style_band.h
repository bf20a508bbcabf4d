#pragma once
// The slim band of style choices that floats over the canvas's top left corner while
// a mark tool is chosen or a mark is picked up: the line's width, the type's size, a
// box's fill, and the quick colours with "Otro color…". At rest it is a small pill
// showing the colour, so that it hides little of the snip; the pointer over it opens
// it. It paints itself flat and says what was chosen; the window hands the choices on.
#include "common/ids.h"

#include <QColor>
#include <QVector>
#include <QWidget>

class QTimer;

class StyleBand : public QWidget {
    Q_OBJECT
public:
    // What the band offers and shows as chosen. subject names what a choice changes.
    struct Shown {
        QString subject;
        bool width = false, size = false, fill = false, colour = false;
        int width_level = 1, size_level = 1;
        Fill fill_kind = Fill::Outline;
        QColor colour_now;
    };
    // One control: what kind of choice, its value, where it lies (band pixels).
    enum class Kind { Width, Size, Fill, Colour, OtherColour };
    struct Item {
        Kind kind;
        int value;  // a level, a fill, a palette index
        QRect rect;
        QString tip;
    };

    explicit StyleBand(QWidget* parent = nullptr);
    void show_for(const Shown& shown);
    const QVector<Item>& items() const { return _items; }
    // Open, every control shows; closed, only the pill.
    void set_open(bool open);
    bool is_open() const { return _open; }

    // Band pixels: the side of a control, and the gaps within and between sections.
    // The subject's room is fixed, so that each control keeps its place.
    static constexpr int ITEM = 24, GAP = 3, SECTION_GAP = 11, HEIGHT = 32, SUBJECT = 140, PILL = 40;

signals:
    void width_chosen(int level);
    void size_chosen(int level);
    void fill_chosen(Fill fill);
    void colour_chosen(const QColor& colour);
    void other_colour_requested();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void _lay_out();
    int _item_at(const QPoint& pos) const;
    bool _is_current(const Item& item) const;
    void _paint_item(QPainter& p, const Item& item) const;

    void _paint_pill(QPainter& p) const;

    Shown _shown;
    QVector<Item> _items;
    QRect _subject_rect;
    int _open_width = PILL;
    int _hovered = -1;
    bool _open = false;
    QTimer* _closing = nullptr;  // the pointer left: the band closes unless it comes back
};
