#!/usr/bin/env bash
# Journey: start -> splash -> window -> New -> rectangle over a known pattern ->
# pen, highlighter and eraser strokes -> save as PNG; the file is the exact crop
# with the strokes where they were drawn and no other difference.
#   journey_markup.sh WIDTHxHEIGHT [SCALE]
source "$(dirname "$0")/lib.sh"
in_xsession "$1" "$@"
SCALE=${2:-1}
[ "$SCALE" != 1 ] && export QT_SCALE_FACTOR=$SCALE

show_test_pattern
start_velquin
splash=$((200 * SCALE))
splash_shown() { velquin_windows | awk -v s=$splash '$4 == s && $5 == s {f = 1} END {exit !f}'; }
wait_for 15 splash_shown || fail "no splash"
id=$(wait_main_window)

# New, then a 400 x 300 rectangle (screen pixels) a fifth of the way in.
click_control new
wait_for 10 overlay_shown || fail "New showed no overlay"
sleep 0.3
sx=$(( $(screen_width) / 5 )) sy=$(( $(screen_height) / 5 ))
drag $sx $sy $((sx + 400)) $((sy + 300)) 10
wait_for 10 main_window_shown || fail "no snip"
sleep 0.6
to_screen() { image_to_screen 400 300 "$@"; }
stroke() {  # tool image_y
  click_control "$1"
  read -r ax ay < <(to_screen 40 "$2")
  read -r bx by < <(to_screen 360 "$2")
  drag "$ax" "$ay" "$bx" "$by" 12
  sleep 0.2
}
stroke pen 60
stroke highlighter 150
stroke eraser 240

save_as "$WORK/journey.png"
wait_for 10 test -s "$WORK/journey.png" || fail "nothing saved"
sleep 0.5
[ "$(identify -format %wx%h "$WORK/journey.png")" = 400x300 ] || fail "saved snip is not 400x300"

# Outside three bands around the strokes the file is the screen's own pixels.
convert "$WORK/pattern.png" -crop 400x300+$sx+$sy +repage -alpha on "$WORK/want.png"
bands="rectangle 20,45 380,75 rectangle 20,132 380,168 rectangle 20,220 380,260"
convert "$WORK/journey.png" -alpha on -fill black -draw "$bands" "$WORK/got_masked.png"
convert "$WORK/want.png" -fill black -draw "$bands" "$WORK/want_masked.png"
[ "$(pixel_difference "$WORK/got_masked.png" "$WORK/want_masked.png")" = 0 ] ||
  fail "the saved snip differs from the screen away from the strokes"

# Inside them: the navy pen, the translucent highlighter, the transparent eraser track.
px() { channel_at "$WORK/journey.png" "$1" "$2" "$3"; }
[ "$(px 200 60 r)" = 13 ] && [ "$(px 200 60 b)" = 82 ] || fail "no pen stroke at row 60"
want_hl=$(channel_at "$WORK/want.png" 200 150 b)
[ "$(px 200 150 a)" = 255 ] && [ "$(px 200 150 b)" != "$want_hl" ] || fail "no highlighter at row 150"
[ "$(px 200 240 a)" = 0 ] || fail "the eraser track is not transparent"
[ "$(px 200 200 a)" = 255 ] || fail "transparency beyond the eraser track"
[ -n "${VELQUIN_SHOTS:-}" ] && cp "$WORK/journey.png" "$VELQUIN_SHOTS/journey-$1-$SCALE.png"
echo "PASS"
