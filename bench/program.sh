#!/usr/bin/env bash
# Whole-program figures, run inside a private 3840 x 2160 X session:
# start-up until the tray icon shows, Ctrl+N (and Print) until the overlay is mapped,
# and the resident memory idle in the tray and with the overlay up.
VELQUIN_IN_X=1
source "$VELQUIN_SOURCE/tests/desktop/lib.sh"

ms_since() { echo "$1" "$EPOCHREALTIME" | awk '{printf "%.0f", ($2 - $1) * 1000}'; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$VELQUIN_PID/status"; }
tray_icon_shown() { xwininfo -root -tree 2>/dev/null | grep '"velquin"' | grep -q 22x22; }

show_test_pattern

# Start-up: from the process's start until the window is built and the tray icon shows.
t0=$EPOCHREALTIME
start_velquin
until tray_icon_shown; do sleep 0.002; done
startup=$(ms_since "$t0")
wait_main_window > /dev/null

hide_to_tray() {
  click_control minimise
  sleep 3
}
restore_from_tray() {
  read -r tx ty < <(tray_icon_centre)
  xdotool mousemove "$tx" "$ty" click 1
  wait_for 5 main_window_shown || fail "window did not come back"
  sleep 0.3
}
hide_to_tray
fresh_rss=$(rss_mb)
restore_from_tray

# Every window mapped on the screen, with the moment it was mapped.
stdbuf -oL xev -root -event substructure 2>/dev/null |
  while read -r line; do echo "$EPOCHREALTIME $line"; done > "$WORK/events.log" &
events_pid=$!
sleep 0.5

# Five captures started with a key, each timed from the key press until the overlay's
# window is mapped: the median, then the five, in $timed.
overlay_rss=""
time_key_to_overlay() {
  local key=$1 i t0 mapped times=()
  for i in 1 2 3 4 5; do
    focus_main
    t0=$EPOCHREALTIME
    xdotool key "$key"
    wait_for 10 overlay_shown || fail "no overlay after $key"
    mapped=$(awk -v t0="$t0" '$1 > t0 && /MapNotify/ {print $1; exit}' "$WORK/events.log")
    times+=("$(awk -v m="$mapped" -v t="$t0" 'BEGIN {printf "%.0f", (m - t) * 1000}')")
    [ -z "$overlay_rss" ] && { sleep 0.5; overlay_rss=$(rss_mb); }
    xdotool key Escape
    wait_for 5 overlay_gone
    restore_from_tray
  done
  timed="$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p) (${times[*]})"
}
time_key_to_overlay ctrl+n
ctrl_n=$timed
time_key_to_overlay Print
print_key=$timed
kill "$events_pid" 2>/dev/null

# Idle in the tray again, after the captures.
focus_main
idle_shown_rss=$(rss_mb)
hide_to_tray
idle_rss=$(rss_mb)

printf '%-52s %10s\n' "whole program, 3840 x 2160 screen" "value"
printf '%-52s %7s ms\n' "start until the window is built and the tray icon shows" "$startup"
printf '%-52s %7s ms\n' "Ctrl+N until the overlay is mapped, median of 5" "$ctrl_n"
printf '%-52s %7s ms\n' "Print until the overlay is mapped, median of 5" "$print_key"
printf '%-52s %7s MB\n' "resident memory, idle in the tray after start" "$fresh_rss"
printf '%-52s %7s MB\n' "resident memory, window shown after 5 captures" "$idle_shown_rss"
printf '%-52s %7s MB\n' "resident memory, idle in the tray after 5 captures" "$idle_rss"
printf '%-52s %7s MB\n' "resident memory, overlay up" "$overlay_rss"
