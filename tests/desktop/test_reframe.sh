#!/usr/bin/env bash
# A snip framed anew on the frozen screen: C, the left side dragged 40 px outward,
# the right one moved 3 px inward with the arrow keys, Enter; the copy is the
# screen's own pixels in the new frame, and Ctrl+Z gives the first snip back.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

# The frame's view while re-framing: the frame with room (a quarter, at least 64 px)
# each way, within the screen; a point of the screen there, on screen.
VIEW_X=0 VIEW_Y=0 VIEW_W=0 VIEW_H=0
set_view() {  # frame x y w h
  read -r VIEW_X VIEW_Y VIEW_W VIEW_H < <(python3 - "$@" "$(screen_width)" "$(screen_height)" <<'PY'
import sys
x, y, w, h, sw, sh = (int(v) for v in sys.argv[1:])
dx, dy = max(64, w // 4), max(64, h // 4)
l, t, r, b = max(0, x - dx), max(0, y - dy), min(sw, x + w + dx), min(sh, y + h + dy)
print(l, t, r - l, b - t)
PY
)
}
view_to_screen() { image_to_screen "$VIEW_W" "$VIEW_H" $(($1 - VIEW_X)) $(($2 - VIEW_Y)); }

show_test_pattern
start_velquin
wait_main_window > /dev/null
snip_rectangle 200 150 500 350
copy_snip_to "$WORK/first.png"
convert "$WORK/pattern.png" -crop 300x200+200+150 +repage "$WORK/want_first.png"
[ "$(pixel_difference "$WORK/first.png" "$WORK/want_first.png")" = 0 ] || fail "the snip differs from the screen"

focus_main
xdotool key c
sleep 0.5
set_view 200 150 300 200
read -r x1 y1 < <(view_to_screen 200 250)
read -r x2 y2 < <(view_to_screen 160 250)
drag "$x1" "$y1" "$x2" "$y2"
read -r rx ry < <(view_to_screen 499 250)
xdotool mousemove "$rx" "$ry"
sleep 0.2
xdotool key Left Left Left
sleep 0.2
import -window root "$WORK/reframing.png"
xdotool key Return
sleep 0.5
copy_snip_to "$WORK/reframed.png"
read -r w h < <(identify -format '%w %h\n' "$WORK/reframed.png")
grown=$((w + 3 - 300))
[ "$h" = 200 ] && [ "$grown" -ge 38 ] && [ "$grown" -le 42 ] ||
  fail "re-framed to ${w}x$h, not about 337x200"
convert "$WORK/pattern.png" -crop "${w}x200+$((200 - grown))+150" +repage "$WORK/want_reframed.png"
[ "$(pixel_difference "$WORK/reframed.png" "$WORK/want_reframed.png")" = 0 ] ||
  fail "the re-framed snip is not the screen's pixels there"

focus_main
xdotool key ctrl+z
sleep 0.5
copy_snip_to "$WORK/undone.png"
[ "$(pixel_difference "$WORK/undone.png" "$WORK/want_first.png")" = 0 ] || fail "Ctrl+Z did not give the first snip back"
echo "PASS"
