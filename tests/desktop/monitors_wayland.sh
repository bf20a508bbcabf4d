#!/usr/bin/env bash
# Several outputs at their own scales on a headless sway desktop, where the portal
# gives one picture of them all, at the highest scale: Ctrl+N dims each output's own
# picture on it; Esc closes every overlay; a whole-screen snip is the main window's
# output. (The headless desktop has no pointer to drag with: the selections on each
# screen are proven on X11.) Exact where an output has the picture's scale; an output of a lower scale
# is drawn larger in the picture (and smoothed by the compositor), so there only the
# edges of the pictures' 16-pixel blocks may differ.
# As an X11 client (xcb), whose full-screen windows sway would pile on one output,
# the program keeps to one overlay, on the output its window was on (the first).
#   monitors_wayland.sh "LAYOUT" [wayland|xcb]   (see scripts/wayland-session)
source "$(dirname "$0")/lib.sh"
in_wayland_session "${1:?a layout of outputs}" "$@"

read -r -a OUTPUTS <<< "$VELQUIN_WL_OUTPUTS"
# Each output's device size and scale, as sway reports them.
declare -A SIZE SCALE
while read -r name w h s; do
  SIZE[$name]=${w}x$h SCALE[$name]=$s
done < <(swaymsg -t get_outputs | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    print(o["name"], o["current_mode"]["width"], o["current_mode"]["height"], o["scale"])')

TOP_SCALE=$(printf '%s\n' "${SCALE[@]}" | sort -g | tail -n1)
# Whether output NAME has the portal picture's scale, so its pixels come through exact.
exact_on() { [ "${SCALE[$1]}" = "$TOP_SCALE" ]; }
# Whether picture GOT is picture WANT: the same size, and the same pixels (within
# rounding), but for block edges where the pictures were resampled (EXACT=no).
looks_like() {  # looks_like GOT WANT EXACT
  [ "$(identify -format %wx%h "$1")" = "$(identify -format %wx%h "$2")" ] || return 1
  local differing total
  differing=$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1 | awk '{print int($1)}')
  total=$(identify -format '%[fx:w*h]' "$2")
  if [ "$3" = yes ]; then
    [ "$differing" = 0 ]
  else
    [ "$differing" -le $((total * 30 / 100)) ]
  fi
}
output_is() {
  local exact=no
  exact_on "$1" && exact=yes
  grim -o "$1" "$WORK/out-$1.png" 2> /dev/null && looks_like "$WORK/out-$1.png" "$2" "$exact"
}
PLATFORM=${2:-wayland}
# The outputs that show an overlay: every one, but for an X11 client.
OVERLAID=("${OUTPUTS[@]}")
[ "$PLATFORM" = xcb ] && OVERLAID=("${OUTPUTS[0]}")
every_output_dimmed() {
  local o
  for o in "${OVERLAID[@]}"; do output_is "$o" "$WORK/$o-dimmed.png" || return 1; done
  for o in "${OUTPUTS[@]:${#OVERLAID[@]}}"; do output_is "$o" "$WORK/$o.png" || return 1; done
}
no_output_dimmed() {
  local o
  for o in "${OUTPUTS[@]}"; do output_is "$o" "$WORK/$o-dimmed.png" && return 1; done
  return 0
}

for o in "${OUTPUTS[@]}"; do
  # Random colours in blocks of 16 device pixels: every block tells where it is.
  read -r w h <<< "${SIZE[$o]/x/ }"
  convert -size "$((w / 16))x$((h / 16))" xc: +noise Random -depth 8 -scale 1600% "PNG24:$WORK/$o.png"
  wl_dimmed "$WORK/$o.png" "$WORK/$o-dimmed.png"
  swaymsg output "$o" bg "$WORK/$o.png" stretch > /dev/null || fail "swaymsg could not set $o's picture"
  wait_for 10 output_is "$o" "$WORK/$o.png" || fail "$o does not show its picture"
done
first=${OUTPUTS[0]}

export QT_QPA_PLATFORM=$PLATFORM
start_velquin
wait_for 15 wl_main_window_shown || fail "no main window"
sleep 0.5

wl_keys -M ctrl n -m ctrl
keep_outputs() { [ -n "${VELQUIN_KEEP:-}" ] && cp "$WORK"/out-*.png "$WORK"/*-dimmed.png "$VELQUIN_KEEP/" 2>/dev/null; }
wait_for 15 every_output_dimmed || { keep_outputs; fail "Ctrl+N did not dim each overlaid output's own picture on it (${OVERLAID[*]})"; }
wl_keys -k Escape
wait_for 10 no_output_dimmed || fail "Esc did not close every overlay"
wait_for 15 wl_main_window_shown || fail "no main window after Esc"
sleep 1

# Whole screen, chosen from the keyboard: the main window's output.
wl_full_screen_snip_to "$WORK/full.png"
exact=no
exact_on "$first" && exact=yes
if [ "$PLATFORM" = xcb ]; then
  # Xwayland shows an X11 client each output at its logical size: the snip is the
  # output's picture at scale 1, compared at the output's own size again.
  convert "$WORK/full.png" -scale "${SIZE[$first]}!" "$WORK/full.png"
  exact=no
fi
looks_like "$WORK/full.png" "$WORK/$first.png" "$exact" ||
  fail "the whole-screen snip is not $first's picture ($(identify -format %wx%h "$WORK/full.png"))"
echo "PASS"
