#!/usr/bin/env bash
# Two copies of one installed program: quitting one never removes the files the other
# has handed on; files of copies that are gone, and of older versions, still go.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/app"
cp "$BIN" "$WORK/app/velquin"
fake_opener
sleep 0.01 & gone_pid=$!
wait "$gone_pid"
touch "$WORK/app/temp_snip_19990101_000000.png" "$WORK/app/temp_print_19990101_000000_$gone_pid.png"
show_test_pattern
start_velquin "$WORK/app/velquin"
first=$VELQUIN_PID
wait_main_window > /dev/null
snip_rectangle 100 100 260 220
click_control mail
wait_for 5 opener_calls_are 1 || fail "mail did not start xdg-open"
mine=$(ls "$WORK/app"/temp_snip_*_"$first".png 2>/dev/null)
[ -n "$mine" ] || fail "the first copy's file is not named for its process"

# A second copy starts and quits (a signal takes the same way out as "Salir"). On
# one session bus a second start would only show the first: this copy stands for one
# of another session (another user, another display), without our bus.
DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent "$WORK/app/velquin" > "$WORK/second.log" 2>&1 &
second=$!
windows_of_two() { [ "$(velquin_windows | awk '$4 >= 552' | wc -l)" -ge 2 ]; }
wait_for 20 windows_of_two || fail "the second copy showed no window"
kill -TERM "$second"
wait_for 15 bash -c "! kill -0 $second 2>/dev/null" || fail "the second copy did not quit"
[ -f "$mine" ] || fail "quitting the second copy removed the first copy's file"
[ ! -e "$WORK/app/temp_snip_19990101_000000.png" ] || fail "a file of an older version was left"
[ ! -e "$WORK/app/temp_print_19990101_000000_$gone_pid.png" ] || fail "a file of a copy that is gone was left"

tray_menu_keys Up Return   # the first copy's "Salir"
wait_velquin_gone 15 || fail "Salir did not end the first copy"
ls "$WORK/app" | grep -q '^temp_' && fail "temporary files left: $(ls "$WORK/app")"
echo "PASS"
