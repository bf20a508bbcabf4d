#!/usr/bin/env bash
# The window's chrome in its own colours, read off the real screen: the title bar's
# navy gradient (OLIVE_SADDLE at the top to OLIVE_TITLE at the bottom), the toolbar
# row (FLAT_TOOLBAR) and, once a snip shows, the separator line under it (FLAT_SEP).
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

theme_colour() {  # the value of a constant in the theme's header, lower case
  sed -n "s/.*$1\[\] = \"\\(#[0-9A-Fa-f]*\\)\".*/\\1/p" "$SOURCE/src/common/theme.h" | tr 'A-F' 'a-f'
}
# Whether two #rrggbb colours differ by at most tolerance in every channel.
near() {
  python3 - "$1" "$2" "${3:-0}" <<'PY'
import sys
a, b, t = sys.argv[1], sys.argv[2], int(sys.argv[3])
sys.exit(0 if all(abs(int(a[i:i + 2], 16) - int(b[i:i + 2], 16)) <= t for i in (1, 3, 5)) else 1)
PY
}
expect_colour() {  # name, x, y (in the window), constant, tolerance
  local got want
  got=$(pixel_at $((X + $2)) $((Y + $3)))
  want=$(theme_colour "$4")
  [ -n "$want" ] || fail "no $4 in the theme"
  near "$got" "$want" "${5:-0}" || fail "the $1 at ($2, $3) is $got, not $4 $want"
}

convert -size 900x600 xc:'#808080' "$WORK/grey.png"
display -window root "$WORK/grey.png"
start_velquin
wait_main_window > /dev/null
snip_rectangle 100 100 400 300
xdotool mousemove 0 599   # no hover anywhere
sleep 0.5
main_window_geometry "reading the chrome's colours"
expect_colour "title bar's top" $((WIDTH - 40)) 1 OLIVE_SADDLE 3
expect_colour "title bar's bottom" $((WIDTH - 40)) 36 OLIVE_TITLE 3
expect_colour "toolbar row" 3 56 FLAT_TOOLBAR
expect_colour "toolbar row" $((WIDTH / 2 + 40)) 40 FLAT_TOOLBAR
expect_colour "separator" $((WIDTH / 2)) 76 FLAT_SEP
echo "PASS"
