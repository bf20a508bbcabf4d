#!/usr/bin/env bash
# On a scaled desktop (QT_SCALE_FACTOR, 2 unless given) a rectangle snip holds
# exactly the physical pixels dragged over: no column or row more at fractional scales.
#   test_capture_scaled.sh [SCALE]
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern
export QT_SCALE_FACTOR=${1:-2}
start_velquin
wait_main_window > /dev/null
start_capture_with_ctrl_n
drag 101 101 401 301   # odd device pixels: between two logical ones at scales 1.5 and 2
wait_for 10 overlay_gone || fail "overlay stayed after the drag"
wait_for 10 main_window_shown || fail "main window did not come back"
sleep 0.5
copy_snip_to "$WORK/snip.png"
[ "$(identify -format %wx%h "$WORK/snip.png")" = 300x200 ] ||
  fail "snip is $(identify -format %wx%h "$WORK/snip.png"), not 300x200 device pixels"
convert "$WORK/pattern.png" -crop 300x200+101+101 +repage "$WORK/want.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/want.png")" = 0 ] || fail "scaled snip differs from the screen"
echo "PASS"
