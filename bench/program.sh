#!/usr/bin/env bash
# Whole-program figures, run inside a private X session (scripts/xsession SIZE):
# start-up until the tray icon is embedded, a capture from the window (Ctrl+N), from
# the tray menu ("Nueva captura") and with Print, each until the overlay is mapped and
# until it is painted (X Damage on the root covering 95 % of the screen), medians of
# 5, and the resident memory idle in the tray and with the overlay up.
#   program.sh DAMAGE_WATCH_PROGRAM
VELQUIN_IN_X=1
source "$VELQUIN_SOURCE/tests/desktop/lib.sh"
damage_watch=$1

ms_between() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.0f", (b - a) * 1000}'; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$VELQUIN_PID/status"; }
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }
sw=$(screen_width) sh=$(screen_height)

show_test_pattern

# Every window mapped or reparented on the screen, with the moment it happened; and
# every rectangle the server repainted.
stdbuf -oL xev -root -event substructure 2>/dev/null |
  while read -r line; do echo "$EPOCHREALTIME $line"; done > "$WORK/events.log" &
events_pid=$!
"$damage_watch" > "$WORK/damage.log" &
damage_pid=$!
wait_for 5 grep -q watching "$WORK/damage.log" || fail "no damage watcher"
sleep 0.5
# The moment of the first event of a kind ($2) after $1, for window $3 (an X id).
first_after() {
  local window=${3:+$(printf 'window 0x%x,' "$3")}
  awk -v t0="$1" -v what="$2" -v window="$window" '
    $1 > t0 {
      if ($3 == "event,") kind = $2   # the first line of an event names its kind
      if (kind == what && (window == "" || index($0, window))) { print $1; exit }
    }' "$WORK/events.log"
}
# The window manager's frame round the overlay: what is mapped on the root.
overlay_frame() { xwininfo -tree -id "$(overlay_window)" | awk '/Parent window id/ {print $4; exit}'; }
tray_icon_window() {
  xwininfo -root -tree 2>/dev/null | awk '/"velquin"/ && /22x22/ {print $1; exit}'
}

# Start-up: from the process's start until trayer has embedded the tray icon.
t0=$EPOCHREALTIME
start_velquin
icon_embedded() { [ -n "$(tray_icon_window)" ] && [ -n "$(first_after "$t0" ReparentNotify "$(tray_icon_window)")" ]; }
wait_for 10 icon_embedded || fail "no tray icon"
startup=$(ms_between "$t0" "$(first_after "$t0" ReparentNotify "$(tray_icon_window)")")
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

# One capture: how it is started ($1: ctrl+n, Print, tray), then the times from the
# key until the overlay is mapped and until it is painted, in $mapped and $painted.
overlay_rss=""
capture_once() {
  local t0
  case $1 in
    tray) hide_to_tray; tray_menu_keys Down Down; t0=$EPOCHREALTIME; xdotool key Return ;;
    *) focus_main; t0=$EPOCHREALTIME; xdotool key "$1" ;;
  esac
  wait_for 15 overlay_shown || fail "no overlay after $1"
  sleep 1.5   # long enough for the first frame to reach the screen
  mapped=$(ms_between "$t0" "$(first_after "$t0" MapNotify "$(overlay_frame)")")
  painted=$(python3 "$VELQUIN_SOURCE/bench/painted.py" "$t0" "$sw" "$sh" 0.95 "$WORK/damage.log")
  [ -z "$overlay_rss" ] && overlay_rss=$(rss_mb)
  xdotool key Escape
  wait_for 5 overlay_gone
  restore_from_tray
}
declare -A mapped_ms painted_ms
ways=${VELQUIN_BENCH_WAYS:-ctrl+n tray Print}
for how in $ways; do
  maps=() paints=()
  for i in 1 2 3 4 5; do
    capture_once "$how"
    maps+=("$mapped") paints+=("$painted")
  done
  mapped_ms[$how]="$(median "${maps[@]}") (${maps[*]})"
  painted_ms[$how]="$(median "${paints[@]}") (${paints[*]})"
done
kill "$events_pid" "$damage_pid" 2>/dev/null

# Idle in the tray again, after the captures.
focus_main
idle_shown_rss=$(rss_mb)
hide_to_tray
idle_rss=$(rss_mb)

printf '%-56s %s\n' "whole program, ${sw} x $sh screen" "value (ms: median, then the five)"
printf '%-56s %7s ms\n' "start until the tray icon is embedded" "$startup"
for how in $ways; do
  printf '%-56s %s ms\n' "$how until the overlay is mapped" "${mapped_ms[$how]}"
  printf '%-56s %s ms\n' "$how until the overlay is painted (95 % of the screen)" "${painted_ms[$how]}"
done
printf '%-56s %7s MB\n' "resident memory, idle in the tray after start" "$fresh_rss"
printf '%-56s %7s MB\n' "resident memory, window shown after the captures" "$idle_shown_rss"
printf '%-56s %7s MB\n' "resident memory, idle in the tray after the captures" "$idle_rss"
printf '%-56s %7s MB\n' "resident memory, overlay up" "$overlay_rss"
