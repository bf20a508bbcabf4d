#!/usr/bin/env bash
# One Velquin a session: a second start shows the first and leaves at once; the
# desktop reaches it over D-Bus (org.freedesktop.Application) and through the Print
# key, also while it waits hidden in the tray.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

app_call() {  # method, then its arguments in GVariant text
  gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
    --method "org.freedesktop.Application.$1" "${@:2}" > /dev/null
}
tray_icons() { xwininfo -root -tree | grep -c '"velquin".*22x22'; }
hide_to_tray() {
  click_control minimise
  wait_for 5 main_window_hidden || fail "the window did not go to the tray"
}

show_test_pattern
start_velquin
wait_main_window > /dev/null
hide_to_tray

# A second start: it ends by itself with status 0, no second icon; the first shows.
# (How fast is a benchmark's figure: scripts/bench.)
timeout 60 "$BIN" > "$WORK/second.log" 2>&1
status=$?
[ $status = 0 ] || fail "the second start ended with status $status"
wait_for 5 main_window_shown || fail "the second start did not bring the first window back"
[ "$(tray_icons)" = 1 ] || fail "$(tray_icons) tray icons"
kill -0 "$VELQUIN_PID" || fail "the first instance is gone"

# Activate shows the window; ActivateAction("new-capture") captures from the tray.
hide_to_tray
app_call Activate '{}' || fail "Activate failed"
wait_for 5 main_window_shown || fail "Activate did not show the window"
hide_to_tray
app_call ActivateAction new-capture '[]' '{}' || fail "ActivateAction failed"
wait_for 10 overlay_shown || fail "ActivateAction(new-capture) opened no overlay"
xdotool key Escape
wait_for 5 overlay_gone || fail "the overlay did not close"
# Cancelled, a capture from the tray leaves the window there: neither shown nor
# minimised into a task bar.
sleep 0.5
main_window_hidden || fail "a cancelled capture from the tray showed the window"
for id in $(window_search --classname velquin); do
  xprop -id "$id" WM_STATE 2>/dev/null | grep -q Iconic &&
    fail "a cancelled capture from the tray left the window minimised"
done

# Print with the window hidden in the tray: the overlay, and a drag gives its snip.
main_window_shown && hide_to_tray
xdotool key Print
wait_for 10 overlay_shown || fail "Print opened no overlay"
sleep 0.3
xdotool key Print   # a capture under way: ignored
sleep 0.5
[ "$(velquin_windows | awk -v sw=900 '$2 == 0 && $3 == 0 && $4 == sw' | wc -l)" = 1 ] ||
  fail "a second Print opened another overlay"
drag 100 100 260 220
wait_for 10 main_window_shown || fail "no snip after Print"
sleep 0.5
copy_snip_to "$WORK/snip.png"
convert "$WORK/pattern.png" -crop 160x120+100+100 +repage "$WORK/want.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/want.png")" = 0 ] || fail "the Print snip is not the dragged rectangle"

# With NumLock on, Print is still Print; so is the second key a keymap gives it
# (Xvfb's has Print on keycodes 107 and 218).
for key in "Num_Lock Print Num_Lock" 218; do
  # shellcheck disable=SC2086
  xdotool key $key
  wait_for 10 overlay_shown || fail "Print ($key) opened no overlay"
  xdotool key Escape
  wait_for 5 overlay_gone || fail "the overlay did not close"
done
echo "PASS"
