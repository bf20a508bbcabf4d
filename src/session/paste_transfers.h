#pragma once
// The pastes of our clipboard under way, as the X server shows them: each program's
// request, and the pieces of a large picture (INCR) going to its window one by one.
// Watched for the whole run (a paste may begin long before the quit), read while the
// application ends, to know when it may go.
#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <vector>
#include "common/qt_versions.h"

// A requestor that takes no piece for this long has stalled for good (Qt gives up
// on it after the same time).
constexpr int PASTE_STALL_MS = 5000;

class PasteTransfers : public QAbstractNativeEventFilter {
public:
    PasteTransfers();
    ~PasteTransfers() override;
    PasteTransfers(const PasteTransfers&) = delete;
    PasteTransfers& operator=(const PasteTransfers&) = delete;

    // Whether a program still waits for a piece of ours: a request not yet
    // answered, or a picture going in pieces whose requestor is still there and
    // took a piece less than PASTE_STALL_MS ago.
    bool under_way();
    // Milliseconds since the last request or piece of any paste.
    qint64 quiet_ms() const { return _last_traffic.elapsed(); }
    // Counts the quiet from now: a request may still wait in the queue.
    void restart_quiet() { _last_traffic.start(); }

    bool nativeEventFilter(const QByteArray& type, void* message, NativeEventResult* result) override;

private:
    struct Transfer {
        quint32 requestor;
        quint32 property;
        bool in_pieces = false;  // INCR: the requestor asks for each piece
        bool waiting = false;    // a piece is offered and not yet taken
        bool done = false;
        QElapsedTimer since_progress;
    };
    void _on_request(quint32 requestor, quint32 property);
    void _on_piece_offered(Transfer& transfer);

    std::vector<Transfer> _transfers;
    QElapsedTimer _last_traffic;
};
