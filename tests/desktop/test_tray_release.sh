#!/usr/bin/env bash
# A capture started from the tray and cancelled leaves the program as it was there:
# no grab buffer (shared memory) and no overlay window kept; and a tray click then
# shows the window, even after the task bar had brought a minimised one back.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern
start_velquin
main=$(wait_main_window)
shm_segments() { awk -v pid="$VELQUIN_PID" 'NR > 1 && $5 == pid' /proc/sysvipc/shm | wc -l; }
# Every window of the program the size of the screen, mapped or not: the overlay's.
screen_sized() {
  local id w=$(screen_width) h=$(screen_height) WIDTH HEIGHT X Y SCREEN WINDOW n=0
  for id in $(window_search --classname velquin); do
    WIDTH='' HEIGHT=''
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
    [ "$WIDTH" = "$w" ] && [ "$HEIGHT" = "$h" ] && n=$((n + 1))
  done
  echo $n
}
released() { [ "$(shm_segments)" = 0 ] && [ "$(screen_sized)" = 0 ]; }

# Ctrl+N, Esc: left minimised; the task bar brings it back; the minimise button
# sends it to the tray.
# A window manager too slow to minimise (a loaded machine) has the window hide itself
# instead, and it comes back shown: then once more, until it is left minimised.
for attempt in $(seq 10); do
  start_capture_with_ctrl_n
  xdotool key Escape
  wait_for 10 overlay_gone || fail "Esc did not close the overlay"
  VELQUIN_WAIT_FLOOR=5 wait_for 5 is_hidden "$main" && break
  [ $attempt = 10 ] && fail "a cancelled capture never left the window minimised"
  sleep 1
done
xdotool windowactivate "$main"
wait_for 10 main_window_shown || fail "the task bar did not bring the window back"
sleep 0.3
click_control minimise
wait_for 10 main_window_hidden || fail "the minimise button did not hide the window"
wait_for 10 released || fail "hidden in the tray, the program kept buffers: $(shm_segments) segments, $(screen_sized) windows"

xdotool key Print
wait_for 10 overlay_shown || fail "Print from the tray showed no overlay"
[ "$(shm_segments)" -gt 0 ] || fail "the capture used no shared memory: nothing here would be proven"
xdotool key Escape
wait_for 10 overlay_gone || fail "Esc did not close the overlay"
wait_for 10 released || fail "after a capture from the tray, kept: $(shm_segments) segments, $(screen_sized) windows"
main_window_hidden || fail "a cancelled capture from the tray brought the window up"

read -r tx ty < <(tray_icon_centre)
xdotool mousemove "$tx" "$ty" click 1
wait_for 10 main_window_shown || fail "a tray click did not bring the window back"
echo "PASS"
