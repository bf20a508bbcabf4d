#!/usr/bin/env bash
# Capture end to end with the real screen grab: rectangle, cancels, full screen
# and window mode, each snip compared pixel for pixel with the screen's picture.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern
start_velquin
wait_main_window > /dev/null

# Rectangle: Ctrl+N, a drag, and the snip is exactly the selected pixels.
start_capture_with_ctrl_n
drag 120 150 420 350
wait_for 10 overlay_gone || fail "overlay stayed after the drag"
wait_for 10 main_window_shown || fail "main window did not come back"
sleep 0.5
id=$(main_window)
eval "$(xdotool getwindowgeometry --shell "$id")"
read -r want_w want_h < <(expected_growth 300 200)
[ "$WIDTH" = "$want_w" ] && [ "$HEIGHT" = "$want_h" ] || fail "window ${WIDTH}x$HEIGHT, not ${want_w}x$want_h"
copy_snip_to "$WORK/rect.png"
convert "$WORK/pattern.png" -crop 300x200+120+150 +repage "$WORK/want_rect.png"
[ "$(pixel_difference "$WORK/rect.png" "$WORK/want_rect.png")" = 0 ] || fail "rectangle snip differs from the screen"

# Esc and a right press: the window stays minimised, the snip stays.
for cancel in escape right; do
  start_capture_with_ctrl_n
  if [ $cancel = escape ]; then xdotool key Escape; else xdotool mousemove 500 300 click 3; fi
  wait_for 5 overlay_gone || fail "$cancel did not close the overlay"
  sleep 0.5
  [ -z "$(main_window)" ] || is_hidden "$id" || fail "$cancel brought the window back"
  # The tray icon brings it back with the previous snip intact.
  read -r tx ty < <(tray_icon_centre)
  xdotool mousemove "$tx" "$ty" click 1
  wait_for 5 main_window_shown || fail "the tray icon did not restore the window"
  sleep 0.3
  copy_snip_to "$WORK/after_$cancel.png"
  [ "$(pixel_difference "$WORK/after_$cancel.png" "$WORK/want_rect.png")" = 0 ] || fail "snip changed by $cancel"
done

# Full screen from the mode drop-down: grabbed at once, no overlay.
choose_in_dropdown 130 3
sleep 0.3
overlay_gone || fail "full-screen mode showed an overlay"
wait_for 10 main_window_shown || fail "window not back after the full-screen grab"
sleep 0.5
copy_snip_to "$WORK/full.png"
[ "$(identify -format %wx%h "$WORK/full.png")" = 900x600 ] || fail "full-screen snip is not 900x600"
# Everything left of the tray panel is the pattern itself.
convert "$WORK/full.png" -crop 860x600+0+0 +repage "$WORK/full_left.png"
convert "$WORK/pattern.png" -crop 860x600+0+0 +repage "$WORK/want_full_left.png"
[ "$(pixel_difference "$WORK/full_left.png" "$WORK/want_full_left.png")" = 0 ] || fail "full-screen snip differs"

# Window mode: the grid cell under the pointer.
choose_in_dropdown 130 -1
sleep 0.3
start_capture_with_ctrl_n
xdotool mousemove 440 290
sleep 0.1
xdotool mousemove 450 300
sleep 0.2
xdotool click 1
wait_for 10 main_window_shown || fail "window not back after the window snip"
sleep 0.5
copy_snip_to "$WORK/cell.png"
convert "$WORK/pattern.png" -crop 300x200+300+200 +repage "$WORK/want_cell.png"
[ "$(pixel_difference "$WORK/cell.png" "$WORK/want_cell.png")" = 0 ] || fail "window snip is not the middle cell"
echo "PASS"
