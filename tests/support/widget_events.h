#pragma once
// Pointer events and frame comparisons shared by the widget tests.
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

// A press, move or release of one button at a widget position. A move reports the
// button as held; a release, nothing held any more.
inline void send_mouse(QWidget* w, QEvent::Type type, QPoint pos,
                       Qt::MouseButton button = Qt::LeftButton,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                  held, modifiers);
    QApplication::sendEvent(w, &e);
}

// A left-button drag through the given widget positions.
inline void send_drag(QWidget* w, const QVector<QPoint>& points,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send_mouse(w, QEvent::MouseButtonPress, points.first(), Qt::LeftButton, modifiers);
    for (int i = 1; i < points.size(); ++i)
        send_mouse(w, QEvent::MouseMove, points[i], Qt::LeftButton, modifiers);
    send_mouse(w, QEvent::MouseButtonRelease, points.last(), Qt::LeftButton, modifiers);
}

// What a window shows: its backing store as painted so far, after pending repaints.
inline QImage on_screen(QWidget* window)
{
    QCoreApplication::processEvents();
    return QGuiApplication::primaryScreen()->grabWindow(window->winId()).toImage();
}

// Where two frames differ, for a failure message.
inline QString frame_difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    QRect box;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
                ++count;
            }
    if (qEnvironmentVariableIsSet("VELQUIN_KEEP_FRAMES")) {
        a.save(QStringLiteral("/tmp/frame_shown.png"));
        b.save(QStringLiteral("/tmp/frame_fresh.png"));
    }
    return QStringLiteral("%1 pixels differ within (%2, %3, %4 x %5)")
        .arg(count).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

// Fails the test, saying where, when a frame shown differs from the same state
// painted from scratch. Shown first: painting the fresh frame must not disturb it.
#define QVERIFY_SAME_FRAME(shown_frame, fresh_frame)                                   \
    do {                                                                               \
        const QImage shown_ = (shown_frame);                                           \
        const QImage fresh_ = (fresh_frame);                                           \
        QVERIFY2(shown_ == fresh_, qPrintable(frame_difference(shown_, fresh_)));      \
    } while (false)
