#!/usr/bin/env bash
# A text typed with the keyboard on the built program, read back from the clipboard:
# the words in the pen colour where they were placed and nowhere else, the window's
# keys typed into the text while it is open, then the text moved and typed in again.
source "$(dirname "$0")/lib.sh"
in_xsession 1000x700 "$@"

snip_for_markup
click_at() {  # image pixels, count of clicks
  local x y
  read -r x y < <(markup_to_screen "$1" "$2")
  xdotool mousemove "$x" "$y" click --repeat "${3:-1}" --delay 80 1
  sleep 0.3
}
# Where FILE differs from the snip without marks: WxH+X+Y, image pixels.
changed_box() {
  convert "$WORK/plain.png" "$1" -compose difference -composite -threshold 0 -format "%@" info:
}
# Whether box WxH+X+Y lies inside the rectangle X0 Y0 X1 Y1.
inside() {
  python3 - "$@" <<'PY'
import re, sys
w, h, x, y = map(int, re.match(r"(\d+)x(\d+)\+(\d+)\+(\d+)", sys.argv[1]).groups())
x0, y0, x1, y1 = map(int, sys.argv[2:])
sys.exit(0 if x >= x0 and y >= y0 and x + w <= x1 and y + h <= y1 else 1)
PY
}
# Pixels of FILE's area WxH+X+Y near the pen's navy.
navy_pixels() {
  convert "$1" -crop "$2" +repage -fill white -fuzz 12% +opaque "#0d2b52" -fill black -opaque "#0d2b52" \
    -format "%[fx:int(w*h*(1-mean)+0.5)]" info:
}

copy_snip_to "$WORK/plain.png"
focus_main
xdotool key t
click_at 60 60
xdotool type --delay 60 "Hola, ¿qué tal? ñ"
# The window's keys belong to the text while it is open: typed or ignored, nothing
# copied, nothing saved, no capture, no tool changed.
printf 'none' | xclip -selection clipboard -i
xdotool key ctrl+c ctrl+s ctrl+n
sleep 0.5
[ "$(xclip -selection clipboard -o 2>/dev/null)" = none ] || fail "Ctrl+C copied while a text was open"
[ "$(save_dialogs)" = 0 ] || fail "Ctrl+S opened the save dialog while a text was open"
overlay_shown && fail "Ctrl+N started a capture while a text was open"
xdotool key Escape
sleep 0.3
copy_snip_to "$WORK/hola.png"
box=$(changed_box "$WORK/hola.png")
inside "$box" 48 48 340 115 || fail "the text's pixels ($box) are not where it was placed"
[ "$(navy_pixels "$WORK/hola.png" "$box")" -gt 150 ] || fail "the text is not written in the pen colour"

# Picked up with no tool and moved down; typed in again with a double click.
xdotool key Escape
read -r x y < <(markup_to_screen 70 62)
read -r x2 y2 < <(markup_to_screen 70 162)
xdotool mousemove "$x" "$y" mousedown 1 mousemove $(((x + x2) / 2)) $(((y + y2) / 2)) mousemove "$x2" "$y2" mouseup 1
sleep 0.3
copy_snip_to "$WORK/moved.png"
moved=$(changed_box "$WORK/moved.png")
inside "$moved" 48 148 340 215 || fail "the moved text ($moved) is not where it was dropped"
click_at 70 162 2
xdotool key End
xdotool type --delay 60 " ¡bien!"
xdotool key ctrl+Return
sleep 0.3
copy_snip_to "$WORK/edited.png"
edited=$(changed_box "$WORK/edited.png")
inside "$edited" 48 148 400 215 || fail "the edited text ($edited) is not where it was"
[ "${edited%%x*}" -gt "${moved%%x*}" ] || fail "typing in the text again did not lengthen it ($moved, then $edited)"
cmp -s "$WORK/moved.png" "$WORK/edited.png" && fail "typing in the text again changed nothing"
# One undo takes back the second typing whole.
xdotool key ctrl+z
sleep 0.3
copy_snip_to "$WORK/undone.png"
[ "$(changed_box "$WORK/undone.png")" = "$moved" ] || fail "Ctrl+Z did not take back the second typing whole"
[ -n "${VELQUIN_SHOTS:-}" ] && cp "$WORK/edited.png" "$VELQUIN_SHOTS/markup-text.png"
echo "PASS"
