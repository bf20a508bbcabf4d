#!/usr/bin/env bash
# A program that lives in the tray never ends because a window closed: with the
# desktop's portal silent, the window comes back with its notice; sent to the tray,
# the notice then closed with Return, Velquin goes on, its icon in the tray.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/home"
export HOME="$WORK/home"
start_silent_portal
portal=$PORTAL

start_velquin
wait_main_window > /dev/null
wait_for 20 tray_icon_centre || fail "no tray icon"
focus_main
xdotool key ctrl+n
wait_for 10 main_window_hidden || fail "Ctrl+N left the window up for the portal's question"
# The desktop never answers: after its patience the window is back with a notice.
notice() { window_search --onlyvisible --name '^Captura$'; }
wait_for 60 notice || fail "no notice that the desktop did not answer"
wait_for 10 main_window_shown || fail "the window did not come back"
sleep 0.5
click_control minimise
wait_for 10 main_window_hidden || fail "the yellow button did not send the window to the tray"
xdotool windowactivate --sync "$(notice | head -n1)" 2>/dev/null
xdotool key Return
notice_gone() { [ -z "$(notice)" ]; }
wait_for 10 notice_gone || fail "Return did not close the notice"
sleep 4
kill -0 "$VELQUIN_PID" 2>/dev/null || fail "closing the notice ended the program"
[ -n "$(tray_icon_centre)" ] || fail "the tray icon went away"
echo "PASS"
