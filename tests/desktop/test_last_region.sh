#!/usr/bin/env bash
# The last region again (Ctrl+Shift+N, the bus's new-capture-last-region): the
# rectangle last chosen, cut again from the screen as it is now, with no overlay on
# the way, the same pixels as dragging it again; kept for the next run. With none
# yet, or one of a screen that is not there, the overlay opens instead.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

# Waits for the window to step aside and come back with the new snip.
snip_came_back() {
  wait_for 10 main_window_hidden || fail "the window never stepped aside"
  wait_for 10 main_window_shown || fail "the window did not come back"
  sleep 0.5
}
# Records any overlay shown from now on, until stop_watching.
watch_overlays() {
  rm -f "$WORK/overlay_seen"
  ( while :; do overlay_shown && touch "$WORK/overlay_seen"; sleep 0.05; done ) &
  watcher=$!
}
stop_watching() { kill "$watcher"; wait "$watcher" 2>/dev/null; }
same_as_screen() {  # snip, picture of the screen
  convert "$2" -crop 300x200+120+150 +repage "$WORK/want.png"
  [ "$(pixel_difference "$1" "$WORK/want.png")" = 0 ]
}

show_test_pattern
start_velquin
wait_main_window > /dev/null
# None yet: the overlay opens for one.
focus_main
xdotool key ctrl+shift+n
wait_for 10 overlay_shown || fail "with no region yet, no overlay opened"
sleep 0.3
drag 120 150 420 350
wait_for 10 main_window_shown || fail "no snip from the overlay"
sleep 0.5
copy_snip_to "$WORK/first.png"
same_as_screen "$WORK/first.png" "$WORK/pattern.png" || fail "the dragged snip differs from the screen"

# The screen changes; the same rectangle of it, with no overlay.
convert "$WORK/pattern.png" -flop "$WORK/flopped.png"
display -window root "$WORK/flopped.png"
sleep 0.5
watch_overlays
focus_main
xdotool key ctrl+shift+n
snip_came_back
stop_watching
[ ! -e "$WORK/overlay_seen" ] || fail "an overlay showed on the way"
copy_snip_to "$WORK/again.png"
same_as_screen "$WORK/again.png" "$WORK/flopped.png" || fail "the last region again differs from the screen"

# The next run keeps it: asked over the bus.
kill "$VELQUIN_PID"
wait_velquin_gone || fail "Velquin did not end"
display -window root "$WORK/pattern.png"
sleep 0.5
start_velquin
wait_main_window > /dev/null
watch_overlays
velquin_action new-capture-last-region ||
  fail "the bus refused new-capture-last-region"
snip_came_back
stop_watching
[ ! -e "$WORK/overlay_seen" ] || fail "an overlay showed on the way (next run)"
copy_snip_to "$WORK/next_run.png"
same_as_screen "$WORK/next_run.png" "$WORK/pattern.png" || fail "the next run's last region differs from the screen"

# A region of a screen that is not there (another layout): the overlay, to choose anew.
kill "$VELQUIN_PID"
wait_velquin_gone || fail "Velquin did not end"
conf=${XDG_CONFIG_HOME:?}/velquin/velquin.conf
sed -i 's/^screen=.*/screen=GONE-9/' "$conf"
grep -q '^screen=GONE-9' "$conf" || fail "no last region kept in $conf: $(cat "$conf")"
start_velquin
wait_main_window > /dev/null
focus_main
xdotool key ctrl+shift+n
wait_for 10 overlay_shown || fail "a region of a screen that is gone opened no overlay"
xdotool key Escape
wait_for 10 overlay_gone || fail "Esc did not close the overlay"
echo "PASS"
