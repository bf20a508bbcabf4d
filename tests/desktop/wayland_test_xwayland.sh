#!/usr/bin/env bash
# Velquin as an X11 client under Xwayland on a Wayland desktop: its own X11 grab
# would read black, so the screen comes through the portal; a dragged rectangle is
# exactly the known picture's crop.
source "$(dirname "$0")/lib.sh"
in_wayland_session 1280x720 "$@"

wl_make_picture 1280x720 "$WORK/picture.png"
wl_show_picture "$WORK/picture.png"
export QT_QPA_PLATFORM=xcb   # on $DISPLAY, the session's Xwayland server
start_velquin
wait_main_window > /dev/null
start_capture_with_ctrl_n
drag 100 100 260 220
wait_for 10 main_window_shown || fail "no snip"
sleep 0.5
copy_snip_to "$WORK/snip.png"
convert "$WORK/picture.png" -crop 160x120+100+100 +repage "$WORK/want.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/want.png")" = 0 ] ||
  fail "the snip is not the picture's crop ($(pixel_difference "$WORK/snip.png" "$WORK/want.png") pixels differ)"
echo "PASS"
