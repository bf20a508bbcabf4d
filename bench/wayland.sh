#!/usr/bin/env bash
# Whole-program figures on a headless Wayland desktop (inside scripts/wayland-session):
# Ctrl+N until the overlay is on screen as a full-screen window, median of 5, and the
# screenshot portal's own time for the same screen, median of 5.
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
# Each step of a capture, in ms since Ctrl+N reached the program (velquin.trace).
export QT_LOGGING_RULES="velquin.trace.debug=true"
start_velquin
wait_for 15 wl_window_titled velquin || fail "no window"
sleep 4
times=()
for i in 1 2 3 4 5; do
  t0=$EPOCHREALTIME
  wl_keys -M ctrl n -m ctrl
  until overlay_up; do sleep 0.005; done
  times+=("$(ms_since "$t0")")
  sleep 0.5
  wl_keys -k Escape
  wait_for 10 overlay_gone
  sleep 1
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
steps=$(traced_steps "$WORK/velquin.log")
printf '%-52s %7s ms  (%s)\n' "Wayland $size: Ctrl+N until the overlay shows" "$median" "${times[*]}"
printf '%-52s %7s ms\n' "Wayland $size: the portal's screenshot alone" "$portal"
printf '%-52s %s\n' "Wayland $size: traced steps, median ms" "$steps"
printf '%-52s %s\n' "Wayland $size: the portal alone, traced" "$(traced_steps "$WORK/portal.log")"
