#!/usr/bin/env bash
# The shapes and the cover drawn with their keys and buttons on the built program,
# copied and read back from the clipboard; then the cover moved, the rectangle
# picked up and deleted, the deletion undone and redone.
source "$(dirname "$0")/lib.sh"
in_xsession 1000x700 "$@"

snip_for_markup
to_screen() { markup_to_screen "$@"; }
shape() {  # how (key or control) x1 y1 x2 y2, image pixels
  local how=$1 ax ay bx by
  focus_main
  case $how in
    key:*) xdotool key "${how#key:}" ;;
    *) click_control "$how" ;;
  esac
  sleep 0.2
  read -r ax ay < <(to_screen "$2" "$3")
  read -r bx by < <(to_screen "$4" "$5")
  drag "$ax" "$ay" "$bx" "$by" 10
  sleep 0.3
}
shape key:f 40 40 150 100        # arrow
shape key:r 200 40 360 120       # rectangle
shape cover 40 180 160 260       # cover, from its button
shape key:e 200 160 360 260      # ellipse
shape key:l 20 285 380 285       # line

copy_snip_to "$WORK/one.png"
px() { snip_pixel "$@"; }
pattern() { markup_pattern_pixel "$@"; }
navy=0d2b52
[ "$(px "$WORK/one.png" 95 70)" = $navy ] || fail "no arrow shaft"
[ "$(px "$WORK/one.png" 148 99)" = $navy ] || fail "no arrow head at the release"
[ "$(px "$WORK/one.png" 280 40)" = $navy ] || fail "no rectangle edge"
[ "$(px "$WORK/one.png" 280 80)" = "$(pattern 280 80)" ] || fail "the rectangle is filled"
[ "$(px "$WORK/one.png" 280 160)" = $navy ] || fail "no ellipse top"
[ "$(px "$WORK/one.png" 200 285)" = $navy ] || fail "no line"
# The cover: a box of black pixels where it was dragged (to a pixel: the canvas is
# not at scale 1), every pixel inside it black, none beside it.
read -r cw ch cx cy < <(convert "$WORK/one.png" -fill white +opaque black -negate -trim \
  -format "%w %h %X %Y" info: | tr -d '+')
near() { [ $(( $1 - $2 )) -ge -1 ] && [ $(( $1 - $2 )) -le 1 ]; }
near "$cx" 40 && near "$cy" 180 && near "$cw" 121 && near "$ch" 81 ||
  fail "the cover is ${cw}x$ch at $cx,$cy, not 121x81 at 40,180"
convert "$WORK/one.png" -crop "${cw}x$ch+$cx+$cy" +repage -format "%[fx:maxima.r+maxima.g+maxima.b]" info: > "$WORK/max"
[ "$(cat "$WORK/max")" = 0 ] || fail "the cover is not solid black"
[ "$(px "$WORK/one.png" $((cx - 1)) 220)" = "$(pattern $((cx - 1)) 220)" ] || fail "the cover reaches past its left edge"
[ "$(px "$WORK/one.png" $((cx + cw)) 220)" = "$(pattern $((cx + cw)) 220)" ] || fail "the cover reaches past its right edge"

# Esc puts the tool down; the cover dragged 60 pixels right.
focus_main
xdotool key Escape
read -r ax ay < <(to_screen 100 220)
read -r bx by < <(to_screen 160 220)
drag "$ax" "$ay" "$bx" "$by" 8
sleep 0.3
copy_snip_to "$WORK/moved.png"
[ "$(px "$WORK/moved.png" 60 220)" = "$(pattern 60 220)" ] || fail "the cover did not move away"
[ "$(px "$WORK/moved.png" 215 220)" = 000000 ] || fail "the cover is not where it was moved"

# The rectangle picked up by its edge and deleted; undone; redone.
read -r ax ay < <(to_screen 280 40)
xdotool mousemove "$ax" "$ay" click 1
sleep 0.3
xdotool key Delete
sleep 0.3
copy_snip_to "$WORK/deleted.png"
[ "$(px "$WORK/deleted.png" 280 40)" = "$(pattern 280 40)" ] || fail "Supr did not delete the rectangle"
xdotool key ctrl+z
sleep 0.3
copy_snip_to "$WORK/undone.png"
[ "$(px "$WORK/undone.png" 280 40)" = $navy ] || fail "Ctrl+Z did not bring the rectangle back"
xdotool key ctrl+y
sleep 0.3
copy_snip_to "$WORK/redone.png"
[ "$(px "$WORK/redone.png" 280 40)" = "$(pattern 280 40)" ] || fail "Ctrl+Y did not delete it again"
xdotool key ctrl+shift+z ctrl+z
sleep 0.3
copy_snip_to "$WORK/again.png"
[ "$(px "$WORK/again.png" 280 40)" = $navy ] || fail "Ctrl+Z after Ctrl+Shift+Z"

# The ellipse picked up by its top and its lower right handle pulled out; then
# recoloured from the swatch (typed into the dialog's HTML field), and that undone.
read -r ax ay < <(to_screen 280 160)
xdotool mousemove "$ax" "$ay" click 1
sleep 0.3
read -r ax ay < <(to_screen 360 260)
read -r bx by < <(to_screen 380 290)
drag "$ax" "$ay" "$bx" "$by" 8
sleep 0.3
copy_snip_to "$WORK/resized.png"
[ "$(px "$WORK/resized.png" 290 290)" = $navy ] || fail "the ellipse's handle did not resize it"
[ "$(px "$WORK/resized.png" 280 260)" = "$(pattern 280 260)" ] || fail "the ellipse stayed where it was"
click_control colour
colour_dialog() { window_search --onlyvisible --name '^Seleccionar color de la elipse$'; }  # it names what it recolours
wait_for 10 colour_dialog || fail "the swatch opened no colour dialog"
sleep 0.5
xdotool key alt+h ctrl+a
xdotool type '#ff00ff'
xdotool key Return
colour_dialog_gone() { [ -z "$(colour_dialog)" ]; }
wait_for 10 colour_dialog_gone || fail "the colour dialog did not close on Return"
sleep 0.3
copy_snip_to "$WORK/recoloured.png"
[ "$(px "$WORK/recoloured.png" 290 290)" = ff00ff ] || fail "the picked-up ellipse was not recoloured"
[ "$(px "$WORK/recoloured.png" 95 70)" = $navy ] || fail "the colour reached another mark"
xdotool key ctrl+z
sleep 0.3
copy_snip_to "$WORK/colour_undone.png"
[ "$(px "$WORK/colour_undone.png" 290 290)" = $navy ] || fail "Ctrl+Z did not take the colour back"
[ -n "${VELQUIN_SHOTS:-}" ] && cp "$WORK/one.png" "$VELQUIN_SHOTS/markup-shapes.png"
echo "PASS"
