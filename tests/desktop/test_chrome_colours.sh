#!/usr/bin/env bash
# The window's chrome in its own colours, read off the real screen: the title bar's
# navy gradient (OLIVE_SADDLE at the top to OLIVE_TITLE at the bottom), the toolbar
# row (FLAT_TOOLBAR) and, once a snip shows, the separator line under it (FLAT_SEP).
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

# The chrome's colours as the design gives them, written here rather than read from
# the theme's header, so that a wrong value there is caught.
declare -A DESIGN=(
  [OLIVE_SADDLE]='#142850' [OLIVE_TITLE]='#0a1628' [FLAT_TOOLBAR]='#f5f7fa' [FLAT_SEP]='#d0d8e0'
)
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
  want=${DESIGN[$4]:?no design colour $4}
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
