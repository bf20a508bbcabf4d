#!/usr/bin/env bash
# Started with Qt's -display option on a second X server, Velquin snips that server's
# screen, not the one $DISPLAY names.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern   # on the session's display, $DISPLAY
convert "$WORK/pattern.png" -flop "$WORK/other.png"
exec 4> "$WORK/displayfd2"
# -noreset: the picture must outlive the client that set it.
Xvfb -displayfd 4 -screen 0 900x600x24 -nolisten tcp -auth /dev/null -noreset > "$WORK/xvfb2.log" 2>&1 &
xvfb2=$!
exec 4>&-
trap 'kill $xvfb2 2>/dev/null; cleanup_test' EXIT
wait_for 10 test -s "$WORK/displayfd2" || fail "the second X server did not start"
other=":$(head -n1 "$WORK/displayfd2")"
DISPLAY=$other display -window root "$WORK/other.png"

start_velquin "$BIN" -display "$other"
export DISPLAY=$other   # from here on everything happens on the second server
wait_main_window > /dev/null
click_control new
wait_for 10 overlay_shown || fail "no overlay on the second display"
sleep 0.3
drag 100 100 260 220
wait_for 10 main_window_shown || fail "no snip"
sleep 0.5
printf 'none' | xclip -selection clipboard -i
click_control copy
wait_for 5 clipboard_png "$WORK/snip.png" || fail "nothing on the second display's clipboard"
convert "$WORK/other.png" -crop 160x120+100+100 +repage "$WORK/want.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/want.png")" = 0 ] || fail "the snip is not of the second display"
echo "PASS"
