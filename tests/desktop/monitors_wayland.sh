#!/usr/bin/env bash
# Several outputs at their own scales on a headless sway desktop, where the portal
# gives one picture of them all, at the highest scale: Ctrl+N dims each output's own
# picture on it; Esc closes every overlay; a whole-screen snip is the main window's
# output. (The headless desktop has no pointer to drag with: the selections on each
# screen are proven on X11.) Exact where an output has the picture's scale; an output of a lower scale
# is drawn larger in the picture (and smoothed by the compositor), so there only the
# edges of the pictures' 16-pixel blocks may differ.
#   monitors_wayland.sh "LAYOUT"   (see scripts/wayland-session)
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
# Whether picture GOT is picture WANT as output NAME shows it: the same size, and
# the same pixels (within rounding), but for block edges on a lower-scale output.
looks_like() {  # looks_like GOT WANT NAME
  [ "$(identify -format %wx%h "$1")" = "$(identify -format %wx%h "$2")" ] || return 1
  local differing total
  differing=$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1 | awk '{print int($1)}')
  total=$(identify -format '%[fx:w*h]' "$2")
  if [ "${SCALE[$3]}" = "$TOP_SCALE" ]; then
    [ "$differing" = 0 ]
  else
    [ "$differing" -le $((total * 30 / 100)) ]
  fi
}
output_is() { grim -o "$1" "$WORK/out-$1.png" 2> /dev/null && looks_like "$WORK/out-$1.png" "$2" "$1"; }
every_output_dimmed() {
  local o
  for o in "${OUTPUTS[@]}"; do output_is "$o" "$WORK/$o-dimmed.png" || return 1; done
}
no_output_dimmed() {
  local o
  for o in "${OUTPUTS[@]}"; do output_is "$o" "$WORK/$o-dimmed.png" && return 1; done
  return 0
}
save_snip_as() {
  wl_keys -M ctrl s -m ctrl
  wait_for 10 wl_window_titled "Guardar recorte" || fail "no save dialog"
  sleep 1
  wl_keys -M ctrl a -m ctrl
  wl_keys "$1"
  wl_keys -k Return
  wait_for 10 test -s "$1" || fail "nothing saved"
  sleep 0.5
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

export QT_QPA_PLATFORM=wayland
start_velquin
wait_for 15 wl_main_window_shown || fail "no main window"
sleep 0.5

wl_keys -M ctrl n -m ctrl
keep_outputs() { [ -n "${VELQUIN_KEEP:-}" ] && cp "$WORK"/out-*.png "$WORK"/*-dimmed.png "$VELQUIN_KEEP/" 2>/dev/null; }
wait_for 15 every_output_dimmed || { keep_outputs; fail "Ctrl+N did not dim each output's own picture on it"; }
wl_keys -k Escape
wait_for 10 no_output_dimmed || fail "Esc did not close every overlay"
wait_for 15 wl_main_window_shown || fail "no main window after Esc"
sleep 1

# Whole screen, chosen from the keyboard: the main window's output.
for _ in 1 2 3 4 5; do wl_keys -k Tab; done
wl_keys -k Down -k Down -k Down
# The snip is in once the window has grown to show it.
wait_for 15 wl_main_window_shown 200 || fail "no whole-screen snip"
sleep 0.5
save_snip_as "$WORK/full.png"
looks_like "$WORK/full.png" "$WORK/$first.png" "$first" ||
  fail "the whole-screen snip is not $first's picture ($(identify -format %wx%h "$WORK/full.png"))"
echo "PASS"
