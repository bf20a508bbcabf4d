#!/usr/bin/env bash
# The keymap changes after start (xmodmap, another layout): Print is taken on the key
# that gives it now, and the key that gave it before captures no more and is free
# for other programs to take.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern
start_velquin
wait_main_window > /dev/null
old=$(xmodmap -pke | awk '$4 == "Print" {print $2; exit}')
[ -n "$old" ] || fail "no key gives Print in this keymap"
free=$(xmodmap -pke | awk 'NF == 3 && $2 > 200 {print $2; exit}')
[ -n "$free" ] || fail "no unused keycode to move Print to"
xmodmap -e "keycode $old = F20" -e "keycode $free = Print"
sleep 1

xdotool key F20   # the old key
sleep 1.5
overlay_shown && fail "the key that no longer gives Print still captures"
"$VELQUIN_HOLD_PRINT" "$old" > "$WORK/holder.log" 2>&1 &
holder=$!
wait_for 10 grep -q holding "$WORK/holder.log" ||
  fail "the key that gave Print before is still held: another program cannot take it"
kill "$holder"
xdotool key Print   # now on the new key
wait_for 10 overlay_shown || fail "Print on its new key does nothing"
xdotool key Escape
wait_for 10 overlay_gone || fail "Esc did not close the overlay"
echo "PASS"
