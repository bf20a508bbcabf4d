#!/usr/bin/env bash
# A Wayland desktop whose bus offers no screenshot portal: Ctrl+N says so in a box
# ("Captura"), shows no overlay (never a black or empty picture), and the window
# comes back; the program goes on. As a native client or an X11 one (Xwayland).
#   wayland_test_no_portal.sh wayland|xcb
source "$(dirname "$0")/lib.sh"
in_wayland_session 1280x720 "$@"
platform=${1:-wayland}

wl_make_picture 1280x720 "$WORK/picture.png"
wl_show_picture "$WORK/picture.png"
start_private_bus
export QT_QPA_PLATFORM=$platform
# sway would copy its screen for a native client itself: that client is told to keep
# to the portal, as on a desktop that offers no screen copy.
export VELQUIN_SCREEN_SOURCE=portal

start_velquin
wait_for 15 wl_main_window_shown || fail "no main window"
sleep 0.5
if [ "$platform" = xcb ]; then
  focus_main
  xdotool key ctrl+n
else
  wl_keys -M ctrl n -m ctrl
fi
wait_for 15 wl_window_titled Captura || fail "no message that the screen could not be captured"
wl_dimmed "$WORK/picture.png" "$WORK/dimmed.png"
wl_screen_is "$WORK/dimmed.png" 1% && fail "an overlay showed"
grim "$WORK/box.png"
[ -n "${VELQUIN_SHOTS:-}" ] && cp "$WORK/box.png" "$VELQUIN_SHOTS/wayland-no-portal.png"
wl_keys -k Return
captura_gone() { ! wl_window_titled Captura; }
wait_for 5 captura_gone || fail "the box did not close"
kill -0 "$VELQUIN_PID" || fail "the program ended"
wl_window_titled velquin || fail "the window did not come back"
echo "PASS"
