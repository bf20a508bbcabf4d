#!/usr/bin/env bash
# Whole-program figures on a headless Wayland desktop (inside scripts/wayland-session):
# the screen copy against the compositor's own (grim), interleaved; Ctrl+N until the
# overlay is on screen as a full-screen window, median of 5, with the screen copy and
# with the portal; and the screenshot portal's own time for the same screen.
#   wayland.sh LAYOUT PORTAL_TIME_PROGRAM
# LAYOUT as scripts/wayland-session takes it: WIDTHxHEIGHT, or an output each
# ("1920x1080+0+0 3840x2160+1920+0@2").
VELQUIN_IN_WL=1
source "$VELQUIN_SOURCE/tests/desktop/lib.sh"
source "$VELQUIN_SOURCE/bench/lib.sh"
size=$1 portal_time=$2

ms_since() { echo "$1" "$EPOCHREALTIME" | awk '{printf "%.0f", ($2 - $1) * 1000}'; }
# How many of the program's windows are full screen (the workspaces' own
# "fullscreen_mode" does not count).
own_full_screen_windows() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def count(n):
    own = n.get("app_id") == "org.velquin.Velquin" and bool(n.get("fullscreen_mode"))
    return own + sum(count(c) for c in n.get("nodes", []) + n.get("floating_nodes", []))
print(count(json.load(sys.stdin)))'
}
# Every output has the program's full-screen window; none has.
overlay_up() { [ "$(own_full_screen_windows)" -ge "$(wc -w <<< "$VELQUIN_WL_OUTPUTS")" ]; }
overlay_gone() { [ "$(own_full_screen_windows)" = 0 ]; }

# A picture like a desktop's on each output, in its own pixels: smooth areas and
# detail (the test pattern).
read -ra modes <<< "$size"
read -ra names <<< "$VELQUIN_WL_OUTPUTS"
for i in "${!modes[@]}"; do
  mode=${modes[$i]%%[+@]*}
  w=${mode%x*} h=${mode#*x}
  desktop_like_picture "$w" "$h" "$WORK/picture$i.png"
  if [ ${#modes[@]} = 1 ]; then
    wl_show_picture "$WORK/picture$i.png"
  else
    swaymsg output "${names[$i]}" bg "$WORK/picture$i.png" stretch > /dev/null || fail "swaymsg could not set the picture"
  fi
done
[ ${#modes[@]} = 1 ] || sleep 3   # no single picture of the screen to wait for

portal=$(portal_alone "$portal_time")

export QT_QPA_PLATFORM=wayland
# Each step of a capture, in ms since the request reached the program (velquin.trace).
export QT_LOGGING_RULES="velquin.trace.debug=true"
request_capture() {
  gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
    --method org.freedesktop.Application.ActivateAction new-capture '[]' '{}' > /dev/null
}
# One capture, closed again; prints the ms from the request to the overlay's
# full-screen window on every output, as sway reports it.
one_capture() {  # one_capture ask
  local t0
  t0=$EPOCHREALTIME
  "$1"
  until overlay_up; do sleep 0.005; done
  ms_since "$t0"
  sleep 0.5
  wl_keys -k Escape
  wait_for 10 overlay_gone
  sleep 1
}
median_of() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
ctrl_n() { wl_keys -M ctrl n -m ctrl; }
# Ctrl+N, 5 times, with the screen from SOURCE (the program's choice, or the portal).
ctrl_n_rounds() {  # ctrl_n_rounds LABEL
  local times=() i
  for i in 1 2 3 4 5; do times+=("$(one_capture ctrl_n)"); done
  printf '%-52s %7s ms  (%s)\n' "Wayland $size, $1: Ctrl+N until the overlay shows" "$(median_of "${times[@]}")" "${times[*]}"
  printf '%-52s %s\n' "Wayland $size, $1: traced steps, median ms" "$(traced_steps "$WORK/velquin.log")"
}
start_and_wait() {
  : > "$WORK/velquin.log"
  start_velquin
  wait_for 15 wl_window_titled velquin || fail "no window"
  sleep 4
}

# The screen copy, interleaved with the compositor's own copy of the same outputs
# (grim -t ppm, process start included), 7 rounds: the program's figure is from the
# bus request until the overlay of every output is painted, less the 200 ms wait,
# from its own trace.
start_and_wait
ours=() grims=()
for i in 1 2 3 4 5 6 7; do
  lines=$(wc -l < "$WORK/velquin.log")
  one_capture request_capture > /dev/null
  ours+=("$(tail -n +"$((lines + 1))" "$WORK/velquin.log" |
    awk -v n="${#names[@]}" '/overlay painted/ && ++k == n {printf "%.0f", $2 - 200; exit}')")
  t0=$EPOCHREALTIME
  grim -t ppm - > /dev/null
  grims+=("$(ms_since "$t0")")
done
our=$(median_of "${ours[@]}") grim=$(median_of "${grims[@]}")
printf '%-52s %7s ms  (%s)\n' "Wayland $size: request until every overlay painted - 200" "$our" "${ours[*]}"
printf '%-52s %7s ms  (%s)\n' "Wayland $size: grim -t ppm of the same outputs" "$grim" "${grims[*]}"
printf '%-52s %7s\n' "Wayland $size: the first over the second" "$(awk -v a="$our" -v b="$grim" 'BEGIN {printf "%.2f", a / b}')"
ctrl_n_rounds "screen copy"
kill "$VELQUIN_PID" && wait "$VELQUIN_PID" 2> /dev/null

# The same program told to use the portal, and the portal's screenshot alone.
export VELQUIN_SCREEN_SOURCE=portal
start_and_wait
ctrl_n_rounds "portal"
printf '%-52s %7s ms\n' "Wayland $size: the portal's screenshot alone" "$portal"
printf '%-52s %s\n' "Wayland $size: the portal alone, traced" "$(traced_steps "$WORK/portal.log")"
