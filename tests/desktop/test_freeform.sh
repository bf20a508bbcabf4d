#!/usr/bin/env bash
# A free-form snip: the outline's bounding box, transparent outside the outline.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern
start_velquin
wait_main_window > /dev/null
choose_in_dropdown 130 1
sleep 0.3
start_capture_with_ctrl_n
draw_outline 200,100 225,125 250,150 275,175 300,200 250,250 200,300 150,250 100,200 150,150 190,110
wait_for 10 main_window_shown || fail "main window did not come back"
sleep 0.5
copy_snip_to "$WORK/snip.png"
[ "$(identify -format %wx%h "$WORK/snip.png")" = 200x200 ] || fail "free-form snip is not the 200x200 bounding box"
alpha() { channel_at "$WORK/snip.png" "$1" "$2" a; }
[ "$(alpha 3 3)" = 0 ] || fail "outside the outline is not transparent"
[ "$(alpha 196 196)" = 0 ] || fail "outside the outline is not transparent (bottom right)"
[ "$(alpha 100 100)" = 255 ] || fail "inside the outline is not opaque"
convert "$WORK/snip.png" -crop 40x40+80+80 +repage -alpha off "$WORK/inside.png"
convert "$WORK/pattern.png" -crop 40x40+180+180 +repage "$WORK/want.png"
[ "$(pixel_difference "$WORK/inside.png" "$WORK/want.png")" = 0 ] || fail "inside pixels differ from the screen"
echo "PASS"
