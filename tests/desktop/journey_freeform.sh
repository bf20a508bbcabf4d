#!/usr/bin/env bash
# Journey: a free-form snip, copied; the clipboard image is transparent outside the outline.
#   journey_freeform.sh WIDTHxHEIGHT
source "$(dirname "$0")/lib.sh"
in_xsession "$1" "$@"

show_test_pattern
start_velquin
wait_main_window > /dev/null
choose_in_dropdown 130 1
sleep 0.3
click_control new
wait_for 10 overlay_shown || fail "no overlay"
sleep 0.3
# A diamond of radius 150 around the screen's centre, drawn point by point.
cx=$(( $(screen_width) / 2 )) cy=$(( $(screen_height) / 2 ))
xdotool mousemove $cx $((cy - 150))
sleep 0.1
xdotool mousedown 1
for step in $(seq 1 24); do
  read -r px py < <(python3 -c "
import sys
t = $step / 24 * 4
corners = [(0, -150), (150, 0), (0, 150), (-150, 0), (0, -150)]
i = min(int(t), 3); f = t - i
(ax, ay), (bx, by) = corners[i], corners[i + 1]
print(int($cx + ax + (bx - ax) * f), int($cy + ay + (by - ay) * f))")
  xdotool mousemove "$px" "$py"
  sleep 0.03
done
xdotool mouseup 1
wait_for 10 main_window_shown || fail "no snip"
sleep 0.5
copy_snip_to "$WORK/snip.png"
[ "$(identify -format %wx%h "$WORK/snip.png")" = 300x300 ] || fail "snip is not the outline's 300x300 box"
alpha() { channel_at "$WORK/snip.png" "$1" "$2" a; }
for corner in "5 5" "294 5" "5 294" "294 294"; do
  [ "$(alpha $corner)" = 0 ] || fail "corner $corner of the box is not transparent"
done
[ "$(alpha 150 150)" = 255 ] || fail "the middle of the outline is not opaque"
convert "$WORK/snip.png" -crop 60x60+120+120 +repage -alpha off "$WORK/inside.png"
convert "$WORK/pattern.png" -crop 60x60+$((cx - 30))+$((cy - 30)) +repage "$WORK/want.png"
[ "$(pixel_difference "$WORK/inside.png" "$WORK/want.png")" = 0 ] || fail "inside differs from the screen"
echo "PASS"
