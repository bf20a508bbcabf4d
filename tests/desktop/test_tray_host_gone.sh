#!/usr/bin/env bash
# The tray's host goes while the window waits in the tray: the window goes to the
# task bar instead (minimised), never lost; when a host comes back, the window goes
# back to the tray it was put in, and a click on the icon brings it up.
source "$(dirname "$0")/lib.sh"
export VELQUIN_NO_TRAY=1   # the test runs the tray itself, to end it by its own id
in_xsession 900x600 "$@"

start_tray() {
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false --tint 0xdddddd > "$WORK/trayer.log" 2>&1 &
  TRAY_PID=$!
}
tray_up() { xprop -root 2>/dev/null | grep -q '_NET_SYSTEM_TRAY_S'; xwininfo -root -tree | grep -qi trayer; }
trap 'kill $TRAY_PID 2>/dev/null; cleanup_test' EXIT
start_tray
wait_for 20 tray_up || fail "trayer did not start"
start_velquin
id=$(wait_main_window)
wait_for 20 tray_icon_centre || fail "no tray icon"
click_control minimise
wait_for 10 main_window_hidden || fail "the yellow button did not send the window to the tray"

wm_state() { xprop -id "$id" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
iconic() { [ "$(wm_state)" = Iconic ]; }
withdrawn() { [ "$(wm_state)" = Withdrawn ] || [ -z "$(wm_state)" ]; }
kill "$TRAY_PID"
wait_for 10 iconic || fail "with the tray gone the window stays hidden (state '$(wm_state)')"
kill -0 "$VELQUIN_PID" 2>/dev/null || fail "the program ended with the tray"

start_tray
wait_for 20 tray_icon_centre || fail "no tray icon once a tray came back"
wait_for 10 withdrawn || fail "the window did not go back to the tray (state '$(wm_state)')"
read -r x y < <(tray_icon_centre)
xdotool mousemove "$x" "$y" click 1
wait_for 10 main_window_shown || fail "a click on the icon did not bring the window back"
echo "PASS"
