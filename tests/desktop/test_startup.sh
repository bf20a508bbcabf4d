#!/usr/bin/env bash
# Start-up on a 900 x 600 screen: the splash first, then the frameless main window.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

cd /  # the program must find its own files whatever the working directory
start_velquin

# The 200 x 200 splash comes first, centred, with the main window not yet shown.
splash_shown() { velquin_windows | awk '$4 == 200 && $5 == 200 {f = 1} END {exit !f}'; }
wait_for 10 splash_shown || fail "no 200x200 splash"
[ -z "$(main_window)" ] || fail "main window shown before the splash time"
# The logo was found beside the program: the splash shows it, not the drawn disc.
sleep 0.3
[ "$(pixel_at 405 273)" != "#ffffff" ] || fail "splash shows no logo"

id=$(wait_main_window)
eval "$(xdotool getwindowgeometry --shell "$id")"
[ "$WIDTH" = 805 ] && [ "$HEIGHT" = 78 ] || fail "main window is ${WIDTH}x$HEIGHT, not 805x78"
[ "$X" = 47 ] && [ "$Y" = 261 ] || fail "main window at ($X, $Y), not (47, 261)"
# A dock links the window to the menu entry through its class.
entry_class=$(sed -n 's/^StartupWMClass=//p' "$SOURCE/resources/org.velquin.Velquin.desktop.in")
xprop -id "$id" WM_CLASS | grep -q "\"$entry_class\"\$" || fail "WM_CLASS $(xprop -id "$id" WM_CLASS) is not the entry's $entry_class"
xprop -id "$id" _MOTIF_WM_HINTS | grep -Eq '= 0x2, [^,]+, 0x0' || fail "the window has a system frame"

# The painted border and fill.
sleep 0.5
found=0
for y in 337 338; do
  [ "$(pixel_at 400 $y)" = "#c8d0d8" ] && found=1
done
[ $found = 1 ] || fail "no OLIVE_BORDER edge along the bottom of the window"
[ "$(pixel_at 400 300)" != "#000000" ] || fail "window not painted"

# The program's icon for task bars that do not go by the menu entry, at every size
# of the icon theme.
sizes=$(xprop -len 1000000 -id "$id" _NET_WM_ICON 2>/dev/null | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -n | tr '\n' ' ')
[ "$sizes" = "48x48 64x64 128x128 256x256 " ] || fail "the window's icons are [$sizes], not the theme's four sizes"

# The splash is gone once the window is up.
sleep 0.5
velquin_windows | awk '$4 == 200 && $5 == 200 {exit 1}' || fail "splash still shown"
echo "PASS"
