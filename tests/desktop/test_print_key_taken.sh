#!/usr/bin/env bash
# Another program holds Print: Velquin starts all the same, says so once in the
# tray (or, on a desktop without one, in a box over its window), and the desktop's
# D-Bus action still captures.
#   test_print_key_taken.sh [notray]
source "$(dirname "$0")/lib.sh"
[ "${1:-}" = notray ] && export VELQUIN_NO_TRAY=1
in_xsession 900x600 "$@"

"$VELQUIN_HOLD_PRINT" > "$WORK/holder.log" 2>&1 &
holder=$!
trap 'kill $holder 2>/dev/null; cleanup_test' EXIT
wait_for 5 grep -q holding "$WORK/holder.log" || fail "the other program could not take Print"
start_velquin
if [ -n "${VELQUIN_NO_TRAY:-}" ]; then
  wait_main_window > /dev/null
  wait_active_titled "Tecla Impr Pant"
  xdotool key Return
else
  balloon_shown() { velquin_windows | awk '$4 > 150 && $4 < 600 && $5 > 40 && $5 < 150 {f = 1} END {exit !f}'; }
  wait_for 10 balloon_shown || fail "no word in the tray that Print is taken"
  [ -n "${VELQUIN_SHOTS:-}" ] && import -window root "$VELQUIN_SHOTS/print-taken.png"
  wait_main_window > /dev/null
fi
kill -0 "$VELQUIN_PID" || fail "Velquin did not keep running"
gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
  --method org.freedesktop.Application.ActivateAction new-capture '[]' '{}' > /dev/null ||
  fail "the D-Bus action failed"
wait_for 10 overlay_shown || fail "the D-Bus action opened no overlay"
echo "PASS"
