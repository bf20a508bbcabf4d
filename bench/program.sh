#!/usr/bin/env bash
# Whole-program figures, run inside a private X session (scripts/xsession SIZE):
# start-up until the tray icon is embedded; a capture from the shown window (Ctrl+N)
# and, with the window hidden in the tray, from the tray menu ("Nueva captura"), with
# Print and through the bus (ActivateAction), each until the overlay is mapped and
# until it is painted (X Damage on the root covering 95 % of the screen), medians of
# 5; the resident memory idle in the tray, after captures from it, and with the
# overlay up. With VELQUIN_BENCH_COPY=1, also a whole-screen snip with 500 pen
# strokes: Ctrl+C until another program has the pasted picture, and a second paste
# (medians of 5 too).
#   program.sh DAMAGE_WATCH_PROGRAM
VELQUIN_IN_X=1
source "$VELQUIN_SOURCE/tests/desktop/lib.sh"
damage_watch=$1

sw=$(screen_width) sh=$(screen_height)
painted_fraction=0.95
# Several monitors (scripts/xsession with a layout): an overlay on each. "Mapped"
# times the first; "painted" covers 95 % of the monitors together (the desktop's
# rectangle may hold places no monitor shows).
if [ -n "${VELQUIN_MONITORS:-}" ]; then
  painted_fraction=$(python3 -c '
import re, sys
area = sum(int(w) * int(h) for w, h in re.findall(r"(\d+)x(\d+)\+", sys.argv[1]))
print(0.95 * area / (int(sys.argv[2]) * int(sys.argv[3])))' "$VELQUIN_MONITORS" "$sw" "$sh")
  monitor_count=$(wc -w <<< "$VELQUIN_MONITORS")
  overlay_windows() {
    local id x y w h
    while read -r id x y w h; do
      [ "$(window_type "$id")" = UTILITY ] && echo "$id"
    done < <(velquin_windows)
  }
  overlay_window() { overlay_windows | head -n1; }
  overlay_shown() { [ "$(overlay_windows | wc -l)" -ge "$monitor_count" ]; }
fi

ms_between() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.0f", (b - a) * 1000}'; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$VELQUIN_PID/status"; }
median() { printf '%s\n' "$@" | sort -n | sed -n 3p; }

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

# One capture: how it is started ($1: ctrl+n in the shown window; tray-menu,
# tray-print, tray-bus with the window hidden in the tray), then the times from the
# trigger until the overlay is mapped and until it is painted, in $mapped and
# $painted. (tray-bus includes starting gdbus, some 20 ms.)
# ActivateAction("new-capture", $1) on the session bus (GVariant text).
new_capture_by_bus() {
  gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
    --method org.freedesktop.Application.ActivateAction new-capture "$1" '{}' > /dev/null
}
overlay_rss=""
declare -A tray_rss   # the most resident memory 2 s after a cancelled capture, by way
capture_once() {
  local t0
  case $1 in
    ctrl+n) focus_main; t0=$EPOCHREALTIME; xdotool key ctrl+n ;;
    tray-menu) hide_to_tray; tray_menu_keys Down Down; t0=$EPOCHREALTIME; xdotool key Return ;;
    tray-print) hide_to_tray; t0=$EPOCHREALTIME; xdotool key Print ;;
    tray-bus)
      hide_to_tray
      t0=$EPOCHREALTIME
      new_capture_by_bus '[]' ;;
  esac
  wait_for 15 overlay_shown || fail "no overlay after $1"
  sleep 1.5   # long enough for the first frame to reach the screen
  mapped=$(ms_between "$t0" "$(first_after "$t0" MapNotify "$(overlay_frame)")")
  painted=$(python3 "$VELQUIN_SOURCE/bench/painted.py" "$t0" "$sw" "$sh" "$painted_fraction" "$WORK/damage.log")
  [ -z "$overlay_rss" ] && overlay_rss=$(rss_mb)
  xdotool key Escape
  wait_for 5 overlay_gone
  if [ "$1" != ctrl+n ]; then
    sleep 2   # what a cancelled capture from the tray leaves behind
    tray_rss[$1]=$(awk -v a="${tray_rss[$1]:-0}" -v b="$(rss_mb)" 'BEGIN {print (b > a) ? b : a}')
  fi
  restore_from_tray
}
declare -A mapped_ms painted_ms
ways=${VELQUIN_BENCH_WAYS:-ctrl+n tray-menu tray-print tray-bus}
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

# Copy: a whole-screen snip with 500 short pen strokes; from Ctrl+C until a paste
# in another program (xclip) has the whole picture, then a second paste.
copy_ms="" second_paste_ms=""
pasted() { xclip -selection clipboard -t image/png -o > "$WORK/pasted.png" 2>/dev/null && [ -s "$WORK/pasted.png" ]; }
if [ "${VELQUIN_BENCH_COPY:-0}" = 1 ]; then
  new_capture_by_bus "[<'fullscreen'>]"
  sleep 3
  main_window_geometry "drawing on the snip"
  click_control pen
  strokes=()
  for i in $(seq 0 499); do
    x=$((X + 40 + (i * 37) % (WIDTH - 200))) y=$((Y + 160 + (i * 53) % (HEIGHT - 220)))
    strokes+=(mousemove "$x" "$y" mousedown 1 mousemove $((x + 60)) $((y + 20)) mousemove $((x + 120)) $((y + 40)) mouseup 1)
  done
  xdotool "${strokes[@]}"
  sleep 2
  copies=() second_pastes=()
  for i in 1 2 3 4 5; do
    printf 'none' | xclip -selection clipboard -i
    focus_main
    sleep 0.5
    t0=$EPOCHREALTIME
    xdotool key ctrl+c
    # A paste asked for before the program owns the clipboard gets the old text.
    until xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q image/png; do sleep 0.005; done
    pasted || fail "the first paste failed"
    copies+=("$(ms_between "$t0" "$EPOCHREALTIME")")
    t0=$EPOCHREALTIME
    pasted || fail "the second paste failed"
    second_pastes+=("$(ms_between "$t0" "$EPOCHREALTIME")")
  done
  copy_ms="$(median "${copies[@]}") (${copies[*]})"
  second_paste_ms="$(median "${second_pastes[@]}") (${second_pastes[*]})"
  [ "$(identify -format %wx%h "$WORK/pasted.png")" = "${sw}x$sh" ] || fail "the pasted picture is not the snip"
fi

printf '%-56s %s\n' "whole program, ${VELQUIN_MONITORS:-${sw} x $sh screen}" "value (ms: median, then the five)"
printf '%-56s %7s ms\n' "start until the tray icon is embedded" "$startup"
for how in $ways; do
  printf '%-56s %s ms\n' "$how until the overlay is mapped" "${mapped_ms[$how]}"
  printf '%-56s %s ms\n' "$how until the overlay is painted (95 % of the screen)" "${painted_ms[$how]}"
done
if [ -n "$copy_ms" ]; then
  printf '%-56s %s ms\n' "Ctrl+C until pasted (whole screen, 500 strokes)" "$copy_ms"
  printf '%-56s %s ms\n' "a second paste" "$second_paste_ms"
fi
# The helpers find the window's buttons at scale 1: on the monitors' layout, whose
# primary is scaled, the window never reaches the tray, and its memory says nothing.
[ -n "${VELQUIN_MONITORS:-}" ] && exit 0
printf '%-56s %7s MB\n' "resident memory, idle in the tray after start" "$fresh_rss"
for how in $ways; do
  [ -n "${tray_rss[$how]:-}" ] &&
    printf '%-56s %7s MB\n' "resident memory, after a cancelled $how capture" "${tray_rss[$how]}"
done
printf '%-56s %7s MB\n' "resident memory, window shown after the captures" "$idle_shown_rss"
printf '%-56s %7s MB\n' "resident memory, idle in the tray after the captures" "$idle_rss"
printf '%-56s %7s MB\n' "resident memory, overlay up" "$overlay_rss"
