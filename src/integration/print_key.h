#pragma once
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QTimer>
#include <vector>
#include "common/qt_versions.h"

// The Print key, taken for the program on the X11 root window through Qt's own
// connection, whichever window has the focus, on every key the keymap gives it. With NumLock or CapsLock on, Print
// is still Print. Another program may hold it already: then grabbed() is false and
// nothing else changes. When the keymap changes (xmodmap, another layout), the
// grab moves to the keys that give Print now. Let go of when this object goes.
class PrintKeyGrab : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit PrintKeyGrab(QObject* parent = nullptr);
    ~PrintKeyGrab() override;

    bool grabbed() const { return _grabbed; }

    bool nativeEventFilter(const QByteArray& type, void* message, NativeEventResult* result) override;

signals:
    void pressed();

private:
    // Takes every key that gives Print now; false when another client holds one.
    bool _grab();
    void _ungrab();
    // Whether event says the keymap changed: the core MappingNotify, or XKB's own
    // notices, which a client that speaks XKB (Qt) gets instead.
    bool _keymap_changed(const void* event) const;
    // The grab moved to the keys that give Print now: once a burst of changes is over.
    void _regrab();

    std::vector<unsigned char> _keycodes;  // every key that gives Print
    bool _grabbed = false;
    int _xkb_first_event = -1;  // the XKB extension's event number, -1 without it
    QTimer _settle;             // restarted by every keymap change
};

// How long the keymap must stay as it is before the grab follows it: a layout switch
// or an xmodmap script sends dozens of changes, each worth eight round trips.
constexpr int KEYMAP_SETTLE_MS = 150;
