#!/usr/bin/env bash
# The painted title bar: dragging, maximising and restoring, and the About dialog.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

start_velquin
id=$(wait_main_window)
geometry() { eval "$(xdotool getwindowgeometry --shell "$id")"; }
geometry
x0=$X y0=$Y

# A drag on the title text moves the window by the pointer's travel.
drag $((x0 + 400)) $((y0 + TITLE_ROW)) $((x0 + 500)) $((y0 + TITLE_ROW + 50))
sleep 0.4
geometry
[ "$X" = $((x0 + 100)) ] && [ "$Y" = $((y0 + 50)) ] || fail "drag moved the window to ($X, $Y)"

# A double-click maximises, a second one restores.
xdotool mousemove $((X + 300)) $((Y + TITLE_ROW)) click --repeat 2 --delay 80 1
maximised() { geometry; [ "$WIDTH" -ge 880 ]; }
wait_for 5 maximised || fail "double-click did not maximise (${WIDTH}x$HEIGHT)"
sleep 0.5
row=$(title_bar_row 300)
[ -n "$row" ] || fail "no title bar on the maximised window"
xdotool mousemove 300 "$row" click --repeat 2 --delay 80 1
restored() { geometry; [ "$WIDTH" = 805 ]; }
wait_for 5 restored || fail "second double-click did not restore (${WIDTH}x$HEIGHT)"

# Dragging a maximised window restores it on the first movement and moves it.
xdotool mousemove $((X + 300)) $((Y + TITLE_ROW)) click --repeat 2 --delay 80 1
wait_for 5 maximised || fail "could not maximise again"
sleep 0.5
row=$(title_bar_row 300)
drag 450 "$row" 450 $((row + 150)) 6
sleep 0.5
geometry
[ "$WIDTH" = 805 ] || fail "dragging a maximised window did not restore it"
[ "$Y" -gt 100 ] || fail "the restored window did not follow the pointer (y=$Y)"

# The "?" button opens the About dialog; Escape closes it.
click_control about
about_shown() { window_search --onlyvisible --name '^Acerca de Velquin$'; }
wait_for 5 about_shown || fail "the About dialog did not open"
about=$(about_shown | head -n1)
eval "$(xdotool getwindowgeometry --shell "$about")"
[ "$WIDTH" = 483 ] && [ "$HEIGHT" = 437 ] || fail "About dialog is ${WIDTH}x$HEIGHT"
[ -n "${VELQUIN_SHOTS:-}" ] && import -window root "$VELQUIN_SHOTS/about.png"
xdotool key Escape
about_gone() { ! about_shown; }
wait_for 5 about_gone || fail "Escape did not close the About dialog"
echo "PASS"
