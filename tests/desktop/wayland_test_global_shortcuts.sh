#!/usr/bin/env bash
# On a Wayland desktop whose portal offers GlobalShortcuts (a fake backend behind the
# real xdg-desktop-portal front-end), Velquin binds "new-capture" with Print as the
# preferred key, named already when the session is made (Plasma 5.27 binds only
# those), and the desktop's report of it pressed starts a capture. With "unbound" the
# desktop answers as KDE's may, code 0 with nothing bound: Velquin then says that
# Print will not reach it, and the splash still leaves on time. With "kept" the desktop already has the shortcut from an
# earlier start: Velquin, started twice, asks nothing to be bound (Plasma opens its
# settings at each such request) and has the same session token each time (Plasma 6
# keeps the user's key under it), and the key still starts a capture.
#   wayland_test_global_shortcuts.sh [unbound|kept]
source "$(dirname "$0")/lib.sh"
in_wayland_session 1280x720 "$@"
[ "${1:-}" = unbound ] && export VELQUIN_FAKE_SHORTCUTS_EMPTY=1
[ "${1:-}" = kept ] && export VELQUIN_FAKE_SHORTCUTS_KEPT=1

# A bus of our own whose portal front-end knows only the fake backend.
mkdir -p "$WORK/portals"
cat > "$WORK/portals/velquintest.portal" <<INI
[portal]
DBusName=org.freedesktop.impl.portal.desktop.velquintest
Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;
UseIn=sway
INI
wl_make_picture 1280x720 "$WORK/picture.png"
wl_show_picture "$WORK/picture.png"
start_private_bus
"$VELQUIN_FAKE_SHORTCUTS" > "$WORK/backend.log" 2>&1 &
wait_for 5 grep -q ready "$WORK/backend.log" || fail "the fake backend did not start"
XDG_DESKTOP_PORTAL_DIR="$WORK/portals" /usr/libexec/xdg-desktop-portal > "$WORK/portal.log" 2>&1 &
portal_up() {
  gdbus introspect --session --dest org.freedesktop.portal.Desktop \
    --object-path /org/freedesktop/portal/desktop 2>/dev/null | grep -q GlobalShortcuts
}
wait_for 10 portal_up || fail "the portal front-end offers no GlobalShortcuts"

# What the program asks of the portal (the front-end passes the shortcuts named with
# the session on to the backend up to version 1.16, not later).
dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts',member='CreateSession'" \
  > "$WORK/create.log" 2>&1 &
monitor=$!
trap 'kill $monitor 2>/dev/null; cleanup_test' EXIT
sleep 0.5
QT_QPA_PLATFORM=wayland start_velquin
named_with_session() { grep -q '"new-capture"' "$WORK/create.log" && grep -q '"Print"' "$WORK/create.log"; }
wait_for 15 named_with_session || fail "the session was not made with new-capture on Print: $(cat "$WORK/create.log")"
session_tokens() { sed -n 's|^session [^ ]*/\([^/ ]*\) .*|\1|p' "$WORK/backend.log" | sort -u; }
if [ -n "${VELQUIN_FAKE_SHORTCUTS_KEPT:-}" ]; then
  wait_for 15 grep -q "^listed" "$WORK/backend.log" || fail "Velquin did not ask which shortcuts the desktop has"
  wait_for 15 wl_main_window_shown || fail "no main window"
  kill "$VELQUIN_PID" && wait "$VELQUIN_PID" 2> /dev/null
  QT_QPA_PLATFORM=wayland start_velquin
  two_sessions() { [ "$(grep -c '^listed' "$WORK/backend.log")" = 2 ]; }
  wait_for 15 two_sessions || fail "the second start made no session: $(cat "$WORK/backend.log")"
  sleep 2
  grep -q "^bound" "$WORK/backend.log" && fail "Velquin asked for a shortcut the desktop has: $(cat "$WORK/backend.log")"
  [ "$(session_tokens | wc -l)" = 1 ] || fail "a new session token at each start: $(session_tokens | tr '\n' ' ')"
else
  wait_for 15 grep -q "bound new-capture Print" "$WORK/backend.log" ||
    fail "Velquin bound no new-capture shortcut with Print: $(cat "$WORK/backend.log")"
fi
wait_for 15 wl_main_window_shown || fail "no main window"
if [ -n "${VELQUIN_FAKE_SHORTCUTS_EMPTY:-}" ]; then
  # No tray on this desktop: a box over the window.
  wait_for 15 wl_window_titled "Tecla Impr Pant" || fail "nothing said that Print is not bound"
  # The splash leaves after its three seconds, the note open or not.
  sleep 5
  wl_window_sizes | grep -qx "200 200" && fail "the splash stayed with the note"
  wl_window_titled "Tecla Impr Pant" || fail "the note did not stay"
  echo "PASS"
  exit 0
fi
sleep 0.5
gdbus call --session --dest org.freedesktop.impl.portal.desktop.velquintest \
  --object-path /org/freedesktop/portal/desktop --method org.velquin.test.FakeShortcuts.Press \
  new-capture > /dev/null || fail "could not press the shortcut"
# The capture that starts shows the screen frozen and dimmed (sway copies it for the
# program; this bus has no screenshot portal).
wl_dimmed "$WORK/picture.png" "$WORK/dimmed.png"
wait_for 15 wl_screen_is "$WORK/dimmed.png" 1% || fail "the pressed shortcut started no capture"
echo "PASS"
