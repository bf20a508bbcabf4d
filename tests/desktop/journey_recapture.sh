#!/usr/bin/env bash
# Journey: a second capture replaces a marked-up snip; the window keeps its size,
# Undo then has nothing to undo, and the snip passed on is the new one, unmarked.
#   journey_recapture.sh WIDTHxHEIGHT
source "$(dirname "$0")/lib.sh"
in_xsession "$1" "$@"

show_test_pattern
start_velquin
wait_main_window > /dev/null
snip_rectangle 100 100 500 400
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
size1="${WIDTH}x$HEIGHT"
click_control pen
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
drag $((X + 100)) $((Y + 150)) $((X + 400)) $((Y + 200)) 8
sleep 0.3

snip_rectangle 150 120 350 220
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
[ "${WIDTH}x$HEIGHT" = "$size1" ] || fail "the window changed size: $size1 -> ${WIDTH}x$HEIGHT"
focus_main
xdotool key ctrl+z
click_control undo
click_control clear
copy_snip_to "$WORK/snip.png"
convert "$WORK/pattern.png" -crop 200x100+150+120 +repage "$WORK/want.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/want.png")" = 0 ] || fail "the new snip is not the clean selection"
echo "PASS"
