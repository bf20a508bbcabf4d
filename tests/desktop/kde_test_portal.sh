#!/usr/bin/env bash
# Velquin against KDE Plasma's own portal backend (kwin on its virtual backend).
# The GlobalShortcuts exchange answers 0 with no shortcut bound: the program tells
# the user, once, that the desktop did not give it the Print key. A capture, whose
# screenshot the virtual backend cannot complete (the portal answers 1), ends with
# the program's message, and the program goes on.
source "$(dirname "$0")/lib.sh"
in_kde_session 1280x720 "$@"

dbus-monitor --session "type='signal',interface='org.freedesktop.portal.Request'" \
  "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts'" > "$WORK/bus.log" 2>&1 &
monitor=$!
trap 'kill $monitor 2>/dev/null; cleanup_test' EXIT
sleep 0.5
export QT_QPA_PLATFORM=wayland
start_velquin
main_shown() { kde_windows | awk -F'|' '$2 >= 552 {f = 1} END {exit !f}'; }
wait_for 20 main_shown || fail "no main window"

wait_for 20 kde_window_titled "Tecla Impr Pant" || fail "the program did not say the Print key is not bound"
grep -q 'member=BindShortcuts' "$WORK/bus.log" || fail "the program did not ask KDE's portal for the key"
[ "$(kde_windows | grep -c '^Tecla Impr Pant|')" = 1 ] || fail "the note showed more than once"
kde_close_window "Tecla Impr Pant"
gone() { ! kde_window_titled "Tecla Impr Pant"; }
wait_for 10 gone || fail "the note would not close"
sleep 3
gone || fail "the note came back"

gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
  --method org.freedesktop.Application.ActivateAction new-capture '[]' '{}' > /dev/null ||
  fail "the program did not take the capture request"
wait_for 30 kde_window_titled Captura || fail "no message when KDE's portal could not capture"
kill -0 "$VELQUIN_PID" || fail "the program ended"
kde_close_window Captura
wait_for 10 main_shown || fail "the main window did not come back"
echo "PASS"
