#!/usr/bin/env bash
# The loupe on the overlay: Z shows it beside the pointer, the frozen picture round
# the pointer enlarged eight times, pixel for pixel; the arrow keys move the pointer
# a pixel at a time; the choice holds for the next capture.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

# The loupe's top left quarter (6 x 6 picture pixels, clear of the mark in its
# middle) read off the screen, against the picture's pixels round (x, y) enlarged.
loupe_shows() {  # x y
  import -window root "$WORK/shot.png"
  convert "$WORK/shot.png" -crop "48x48+$(($1 + 24))+$(($2 + 24))" +repage "$WORK/loupe.png"
  convert "$WORK/pattern.png" -crop "6x6+$(($1 - 7))+$(($2 - 7))" +repage -sample 800% "$WORK/want.png"
  [ "$(pixel_difference "$WORK/loupe.png" "$WORK/want.png")" = 0 ]
}

show_test_pattern
start_velquin
wait_main_window > /dev/null
start_capture_with_ctrl_n
xdotool mousemove 300 200
sleep 0.3
loupe_shows 300 200 && fail "a loupe showed before Z"
xdotool key z
sleep 0.3
loupe_shows 300 200 || fail "the loupe does not show the picture round the pointer, enlarged"
xdotool key Right Right Right Down
sleep 0.3
[ "$(xdotool getmouselocation | sed 's/^x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/')" = "303 201" ] ||
  fail "the arrow keys put the pointer at $(xdotool getmouselocation)"
loupe_shows 303 201 || fail "the loupe did not follow the keys"
xdotool key Escape
wait_for 10 overlay_gone || fail "Esc did not close the overlay"

# The next capture keeps it (the window, left aside by Esc, back from the tray).
read -r tx ty < <(tray_icon_centre)
xdotool mousemove "$tx" "$ty" click 1
wait_for 10 main_window_shown || fail "the tray icon did not bring the window back"
sleep 0.3
start_capture_with_ctrl_n
xdotool mousemove 500 300
sleep 0.3
loupe_shows 500 300 || fail "the loupe was not kept for the next capture"
xdotool key Escape
echo "PASS"
