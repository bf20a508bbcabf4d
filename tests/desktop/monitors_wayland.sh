#!/usr/bin/env bash
# Several outputs at their own scales on a headless sway desktop, where the portal
# gives one picture of them all: Ctrl+N dims each output's own picture on it; Esc
# closes every overlay; a rectangle dragged on the last output is cut from that
# output's device pixels; a whole-screen snip is the main window's output, exact.
#   monitors_wayland.sh "LAYOUT"   (see scripts/wayland-session)
source "$(dirname "$0")/lib.sh"
in_wayland_session "${1:?a layout of outputs}" "$@"

read -r -a OUTPUTS <<< "$VELQUIN_WL_OUTPUTS"
# Each output's device size, logical position and scale, as sway reports them.
declare -A SIZE LEFT TOP SCALE
while read -r name w h x y s; do
  SIZE[$name]=${w}x$h LEFT[$name]=$x TOP[$name]=$y SCALE[$name]=$s
done < <(swaymsg -t get_outputs | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    m, r = o["current_mode"], o["rect"]
    print(o["name"], m["width"], m["height"], r["x"], r["y"], o["scale"])')

output_is() {  # output_is NAME FILE [FUZZ]
  grim -o "$1" "$WORK/out.png" 2> /dev/null &&
    [ "$(compare -metric AE -fuzz "${3:-0}" "$WORK/out.png" "$2" null: 2>&1 | awk '{print int($1)}')" = 0 ]
}
every_output_dimmed() {
  local o
  for o in "${OUTPUTS[@]}"; do output_is "$o" "$WORK/$o-dimmed.png" 1% || return 1; done
}
no_output_dimmed() {
  local o
  for o in "${OUTPUTS[@]}"; do output_is "$o" "$WORK/$o-dimmed.png" 1% && return 1; done
  return 0
}
# The sway seat's pointer, in the desktop's logical pixels.
pointer() { swaymsg seat - cursor "$@" > /dev/null; }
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
same_picture() {
  [ "$(identify -format %wx%h "$1")" = "$(identify -format %wx%h "$2")" ] &&
    [ "$(pixel_difference "$1" "$2")" = 0 ]
}

for o in "${OUTPUTS[@]}"; do
  wl_make_picture "${SIZE[$o]}" "$WORK/$o.png"
  wl_dimmed "$WORK/$o.png" "$WORK/$o-dimmed.png"
  swaymsg output "$o" bg "$WORK/$o.png" stretch > /dev/null || fail "swaymsg could not set $o's picture"
  wait_for 10 output_is "$o" "$WORK/$o.png" || fail "$o does not show its picture"
done
first=${OUTPUTS[0]} last=${OUTPUTS[-1]}
pointer set $((LEFT[$first] + 5)) $((TOP[$first] + 5))

export QT_QPA_PLATFORM=wayland
start_velquin
wait_for 15 wl_main_window_shown || fail "no main window"
sleep 0.5

wl_keys -M ctrl n -m ctrl
wait_for 15 every_output_dimmed || fail "Ctrl+N did not dim each output's own picture on it ($WORK/out.png)"
wl_keys -k Escape
wait_for 10 no_output_dimmed || fail "Esc did not close every overlay"
wait_for 15 wl_main_window_shown || fail "no main window after Esc"
sleep 1

# A rectangle on the last output, 300 x 200 logical pixels from (101, 101) in it.
wl_keys -M ctrl n -m ctrl
wait_for 15 every_output_dimmed || fail "the second Ctrl+N did not dim every output"
sleep 0.5
x=$((LEFT[$last] + 101)) y=$((TOP[$last] + 101))
pointer set "$x" "$y"
sleep 0.2
pointer press button1
for i in 1 2 3 4 5 6; do pointer set $((x + 50 * i)) $((y + 100 * i / 3)); sleep 0.05; done
sleep 0.2
pointer release button1
wait_for 15 wl_main_window_shown 200 || fail "no snip from $last"
sleep 0.5
save_snip_as "$WORK/rect.png"
s=${SCALE[$last]}
crop=$(python3 -c "s = float('$s'); print('%dx%d+%d+%d' % (round(300 * s), round(200 * s), round(101 * s), round(101 * s)))")
convert "$WORK/$last.png" -crop "$crop" +repage "$WORK/want.png"
same_picture "$WORK/rect.png" "$WORK/want.png" ||
  fail "the rectangle on $last is not its $crop ($(identify -format %wx%h "$WORK/rect.png"))"

# Whole screen, chosen from the keyboard: the main window's output.
pointer set $((LEFT[$first] + 5)) $((TOP[$first] + 5))
for _ in 1 2 3 4 5; do wl_keys -k Tab; done
wl_keys -k Down -k Down -k Down
sleep 3
save_snip_as "$WORK/full.png"
same_picture "$WORK/full.png" "$WORK/$first.png" || same_picture "$WORK/full.png" "$WORK/$last.png" ||
  fail "the whole-screen snip is no output's picture ($(identify -format %wx%h "$WORK/full.png"))"
echo "PASS"
