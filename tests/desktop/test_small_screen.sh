#!/usr/bin/env bash
# On a 640 x 480 screen the window stays on the screen, title-bar buttons included,
# before and after a snip. It is never narrower than the toolbar's controls side by
# side (787 px): there its left edge sits on the screen's.
source "$(dirname "$0")/lib.sh"
in_xsession 640x480 "$@"

inside() {
  eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
  [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((Y + HEIGHT)) -le 480 ] &&
    { [ $((X + WIDTH)) -le 640 ] || [ "$X" = 0 ]; }
}
show_test_pattern
start_velquin
wait_main_window > /dev/null
inside || fail "at start the window is at ($X, $Y), ${WIDTH}x$HEIGHT"
snip_rectangle 100 100 400 300
inside || fail "after a snip the window is at ($X, $Y), ${WIDTH}x$HEIGHT"
[ -n "${VELQUIN_SHOTS:-}" ] && import -window root "$VELQUIN_SHOTS/small-screen.png"
# The title bar's own buttons are there to use: the minimise button hides to the tray.
click_control minimise
wait_for 5 main_window_hidden || fail "the minimise button is not where it should be"
echo "PASS"
