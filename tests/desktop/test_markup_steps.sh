#!/usr/bin/env bash
# Numbered steps placed with their key on the built program, read back from the
# clipboard: 1, 2 and 3 where they were clicked, the second picked up and deleted,
# the next one placed then numbered 4 (one more than the highest), and the
# deletion undone.
source "$(dirname "$0")/lib.sh"
in_xsession 1000x700 "$@"

snip_for_markup
to_screen() { markup_to_screen "$@"; }
click_at() {  # image pixels
  local x y
  read -r x y < <(to_screen "$1" "$2")
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
}
focus_main
xdotool key n
sleep 0.2
click_at 80 80
click_at 200 80
click_at 320 80
copy_snip_to "$WORK/three.png"
px() { snip_pixel "$@"; }
pattern() { markup_pattern_pixel "$@"; }
navy=0d2b52
# A disc of the pen colour around each place (left of the digit), white digits in it.
disc_at() { [ "$(px "$1" $(($2 - 11)) "$3")" = $navy ]; }
digit_in() {  # file x y: some white pixel across the disc's middle
  convert "$1" -crop "16x1+$(($2 - 8))+$3" +repage -format "%[fx:maxima.r+maxima.g+maxima.b > 2.9]" info: | grep -qx 1
}
for x in 80 200 320; do
  disc_at "$WORK/three.png" $x 80 || fail "no step's disc at $x,80"
  digit_in "$WORK/three.png" $x 80 || fail "no number written in the step at $x,80"
done
[ "$(px "$WORK/three.png" 80 110)" = "$(pattern 80 110)" ] || fail "a step is larger than it should be"

# The second picked up with no tool and deleted; the next is 4.
xdotool key Escape
click_at 200 80
xdotool key Delete
sleep 0.3
xdotool key n
click_at 200 200
copy_snip_to "$WORK/deleted.png"
[ "$(px "$WORK/deleted.png" 192 80)" = "$(pattern 192 80)" ] || fail "Supr did not delete the second step"
disc_at "$WORK/deleted.png" 200 200 || fail "no step placed after the deletion"
cmp -s <(convert "$WORK/deleted.png" -crop 24x24+188+68 +repage rgb:-) \
       <(convert "$WORK/three.png" -crop 24x24+188+68 +repage rgb:-) && fail "the deletion left the step"
# Its number is not the deleted one's: inside the disc (where nothing of the snip
# shows), another figure.
if cmp -s <(convert "$WORK/deleted.png" -crop 12x12+194+194 +repage rgb:-) \
          <(convert "$WORK/three.png" -crop 12x12+194+74 +repage rgb:-); then
  fail "the step placed after deleting 2 is numbered 2 again"
fi
xdotool key ctrl+z ctrl+z
sleep 0.3
copy_snip_to "$WORK/undone.png"
cmp -s <(convert "$WORK/undone.png" -crop 24x24+188+68 +repage rgb:-) \
       <(convert "$WORK/three.png" -crop 24x24+188+68 +repage rgb:-) ||
  fail "Ctrl+Z did not bring step 2 back as it was"
[ -n "${VELQUIN_SHOTS:-}" ] && cp "$WORK/three.png" "$VELQUIN_SHOTS/markup-steps.png"
echo "PASS"
