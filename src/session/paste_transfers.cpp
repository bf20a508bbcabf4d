#include "session/paste_transfers.h"

#include "platform/x11_connection.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <xcb/xcb.h>

namespace {

xcb_atom_t incr_atom(xcb_connection_t* c)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 4, "INCR"), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

bool window_exists(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    std::free(reply);
    return reply != nullptr;
}

}  // namespace

PasteTransfers::PasteTransfers()
{
    _last_traffic.start();
    QCoreApplication::instance()->installNativeEventFilter(this);
}

PasteTransfers::~PasteTransfers()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool PasteTransfers::nativeEventFilter(const QByteArray& type, void* message, NativeEventResult*)
{
    if (type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    const int kind = event->response_type & ~0x80;
    if (kind == XCB_SELECTION_REQUEST) {
        auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
        // An old client may name no property: the answer then goes into the target's.
        _on_request(request->requestor,
                    request->property != XCB_ATOM_NONE ? request->property : request->target);
    } else if (kind == XCB_PROPERTY_NOTIFY) {
        auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        for (Transfer& transfer : _transfers) {
            if (transfer.done || transfer.requestor != notify->window || transfer.property != notify->atom)
                continue;
            _last_traffic.start();
            if (notify->state == XCB_PROPERTY_NEW_VALUE) {
                _on_piece_offered(transfer);
            } else {
                // The requestor took it. Qt listens on its window only for a
                // picture in pieces, from after the "INCR" announcement: a first
                // deletion may be the announcement's, taken unseen.
                transfer.in_pieces = true;
                transfer.waiting = false;
                transfer.since_progress.start();
            }
        }
    }
    return false;  // Qt answers the request and sends the pieces itself
}

void PasteTransfers::_on_request(quint32 requestor, quint32 property)
{
    _last_traffic.start();
    _transfers.erase(std::remove_if(_transfers.begin(), _transfers.end(),
                                    [](const Transfer& t) { return t.done; }),
                     _transfers.end());
    Transfer transfer;
    transfer.requestor = requestor;
    transfer.property = property;
    transfer.since_progress.start();
    _transfers.push_back(transfer);
}

void PasteTransfers::_on_piece_offered(Transfer& transfer)
{
    xcb_connection_t* c = x11_connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, transfer.requestor, transfer.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr);
    const xcb_atom_t held = reply ? reply->type : xcb_atom_t(XCB_ATOM_NONE);
    const quint32 length = reply ? reply->bytes_after : 0;
    std::free(reply);
    static const xcb_atom_t incr = incr_atom(c);  // one X connection for the whole run
    if (held == incr)
        transfer.in_pieces = true;
    if (held == XCB_ATOM_NONE) {
        transfer.waiting = false;  // taken already
    } else if (!transfer.in_pieces || length == 0) {
        transfer.done = true;  // all of it is on the requestor's window: the one piece, or the end
    } else {
        transfer.waiting = true;
    }
    transfer.since_progress.start();
}

bool PasteTransfers::under_way()
{
    xcb_connection_t* c = x11_connection();
    for (Transfer& transfer : _transfers) {
        if (transfer.done || !transfer.in_pieces || !transfer.waiting)
            continue;
        if (transfer.since_progress.elapsed() >= PASTE_STALL_MS || !window_exists(c, transfer.requestor))
            transfer.done = true;  // stalled for good, or gone
        else
            return true;
    }
    return false;
}
