#!/usr/bin/env bash
# The editor around the tools, on the built program: Clear taken back with Ctrl+Z
# byte for byte, an eraser track that shows the checkerboard on screen (never black),
# a click beside the snip that changes nothing, the style band's width, fill, colour
# and text size reaching the clipboard, and Ctrl+1 showing the snip's own pixels.
source "$(dirname "$0")/lib.sh"
in_xsession 1000x700 "$@"

snip_for_markup
to_screen() { markup_to_screen "$@"; }
px() { snip_pixel "$@"; }
pattern() { markup_pattern_pixel "$@"; }
drag_image() {  # x1 y1 x2 y2, image pixels
  local ax ay bx by
  read -r ax ay < <(to_screen "$1" "$2")
  read -r bx by < <(to_screen "$3" "$4")
  drag "$ax" "$ay" "$bx" "$by" 8
  sleep 0.3
}
screen_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'; }

# Sizes that read, with the desktop's own font: a text's capitals at least 14 pixels
# tall, a step's disc at least 28 across. Then both taken back.
focus_main
xdotool key t
read -r tx ty < <(to_screen 30 160)
xdotool mousemove "$tx" "$ty" click 1
xdotool type --delay 60 "HH"
xdotool key Escape
sleep 0.2
xdotool key n
read -r nx ny < <(to_screen 300 200)
xdotool mousemove "$nx" "$ny" click 1
sleep 0.3
copy_snip_to "$WORK/sizes.png"
# The navy of the words, and of the disc, alone: their boxes' sizes.
navy_box() {  # file WxH+X+Y: "W H" of what is the pen's navy there
  convert "$1" -crop "$2" +repage -alpha off -fill white -fuzz 8% +opaque "#0d2b52" -fill black -opaque "#0d2b52" \
    -negate -trim -format "%w %h" info:
}
read -r _ caps < <(navy_box "$WORK/sizes.png" 120x60+20+140)
[ "$caps" -ge 14 ] || fail "a text's capitals are $caps pixels tall, under 14"
read -r disc _ < <(navy_box "$WORK/sizes.png" 80x80+260+160)
[ "$disc" -ge 28 ] || fail "a step's disc is $disc pixels across, under 28"
xdotool key ctrl+z ctrl+z Escape
sleep 0.3

# Clear is one edit: Ctrl+Z gives the covered copy back byte for byte.
focus_main
xdotool key x
drag_image 40 40 160 100
copy_snip_to "$WORK/covered.png"
[ "$(px "$WORK/covered.png" 100 70)" = 000000 ] || fail "no cover"
click_control clear
copy_snip_to "$WORK/cleared.png"
[ "$(px "$WORK/cleared.png" 100 70)" = "$(pattern 100 70)" ] || fail "Clear left the cover"
focus_main
xdotool key ctrl+z
sleep 0.3
copy_snip_to "$WORK/back.png"
cmp -s "$WORK/covered.png" "$WORK/back.png" || fail "Ctrl+Z after Clear did not give the covered snip back"
xdotool key ctrl+y
sleep 0.3
copy_snip_to "$WORK/again.png"
cmp -s "$WORK/cleared.png" "$WORK/again.png" || fail "Ctrl+Y did not clear again"
xdotool key ctrl+z
sleep 0.3

# An eraser track shows the checkerboard on screen, not black.
click_control eraser
drag_image 20 150 380 150
xdotool mousemove 5 5
sleep 0.3
import -window root "$WORK/screen.png"
read -r ex ey < <(to_screen 200 150)
case $(screen_pixel "$WORK/screen.png" "$ex" "$ey") in
  ffffff|dcdcdc) ;;
  *) fail "the eraser track shows $(screen_pixel "$WORK/screen.png" "$ex" "$ey") on screen, not the checkerboard" ;;
esac

# A box dragged beside the snip, in the canvas's margin, changes nothing.
copy_snip_to "$WORK/before_margin.png"
import -window root "$WORK/before_margin_screen.png"
focus_main
xdotool key r
read -r mx my < <(to_screen -60 120)
read -r nx ny < <(to_screen -20 200)
drag "$mx" "$my" "$nx" "$ny" 8
xdotool mousemove 5 5
sleep 0.3
import -window root "$WORK/after_margin_screen.png"
copy_snip_to "$WORK/after_margin.png"
cmp -s "$WORK/before_margin.png" "$WORK/after_margin.png" || fail "a box beside the snip reached the copy"
changed=$(convert "$WORK/before_margin_screen.png" "$WORK/after_margin_screen.png" -compose difference \
  -composite -crop "60x120+$((mx - 10))+$((my - 10))" +repage -threshold 0 -format "%[fx:int(mean*w*h)]" info:)
[ "$changed" = 0 ] || fail "a box beside the snip shows on screen ($changed pixels)"

# The style band: a thick, filled, red rectangle, chosen with the mouse.
click_style "width fill colour" width 2
click_style "width fill colour" fill 1
click_style "width fill colour" colour 1
drag_image 220 180 300 260
copy_snip_to "$WORK/styled.png"
[ "$(px "$WORK/styled.png" 260 220)" = d32f2f ] || fail "the rectangle is not filled in the palette's red"
# Twice the default width: its edge reaches 3 pixels outside the drag, not 1.
[ "$(px "$WORK/styled.png" 217 220)" = d32f2f ] || fail "the rectangle's edge is not thick"
# A text at the largest size is about twice as tall as one at the default.
focus_main
xdotool key t
read -r tx ty < <(to_screen 30 200)
xdotool mousemove "$tx" "$ty" click 1
xdotool type --delay 60 "Ab"
xdotool key Escape
sleep 0.3
copy_snip_to "$WORK/small_text.png"
# The height of what changed from one copy to the next (the eraser's see-through
# track, the same in both, left out).
changed_height() {
  convert "$1" "$2" -alpha off -compose difference -composite -threshold 0 -format "%@" info: |
    sed 's/^[0-9]*x\([0-9]*\)+.*/\1/'
}
small=$(changed_height "$WORK/styled.png" "$WORK/small_text.png")
# The text just typed stays picked up; T again lets it go, for the next one's size.
focus_main
xdotool key t
click_style "size colour" size 3
read -r tx ty < <(to_screen 30 40)
xdotool mousemove "$tx" "$ty" click 1
xdotool type --delay 60 "Ab"
xdotool key Escape
sleep 0.3
copy_snip_to "$WORK/big_text.png"
big=$(changed_height "$WORK/small_text.png" "$WORK/big_text.png")
[ "$big" -ge $((small * 17 / 10)) ] || fail "the largest text ($big px) is not about twice the default ($small px)"

# Ctrl+1: the snip's own pixels on the screen's, one to one.
focus_main
xdotool key Escape ctrl+1
xdotool mousemove 5 5
sleep 1.6
import -window root "$WORK/actual.png"
copy_snip_to "$WORK/marked.png"
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
cw=$WIDTH ch=$((HEIGHT - 77))
ox=$((X + (cw - 400) / 2)) oy=$((Y + 77 + (ch - 300) / 2))
cmp -s <(convert "$WORK/actual.png" -crop "100x40+$((ox + 300))+$((oy + 0))" +repage rgb:-) \
       <(convert "$WORK/marked.png" -crop 100x40+300+0 +repage rgb:-) ||
  fail "Ctrl+1 does not show the snip one to one"
[ -n "${VELQUIN_SHOTS:-}" ] && cp "$WORK"/*.png "$VELQUIN_SHOTS/"
echo "PASS"
