#!/usr/bin/env bash
# SIGTERM to a Velquin hidden in the tray quits it the way "Salir" does: the
# temporary files are swept and what was copied stays pasteable.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/app"
cp "$BIN" "$WORK/app/velquin"
cp "$(dirname "$BIN")/velquin-clipboard" "$WORK/app/"
fake_opener
show_test_pattern
start_velquin "$WORK/app/velquin"
wait_main_window > /dev/null
snip_rectangle 100 100 260 220
click_control mail
wait_for 5 opener_calls_are 1 || fail "mail did not start xdg-open"
ls "$WORK/app"/temp_snip_*_"$VELQUIN_PID".png > /dev/null 2>&1 || fail "no temporary file named for this process"
copy_snip_to "$WORK/copied.png"
click_control minimise
wait_for 5 main_window_hidden || fail "the window did not go to the tray"

kill -TERM "$VELQUIN_PID"
wait_velquin_gone 15 || fail "SIGTERM did not end the program"
[ "$EXIT_STATUS" = 0 ] || fail "the program ended with status $EXIT_STATUS"
ls "$WORK/app" | grep -q '^temp_' && fail "temporary files left: $(ls "$WORK/app")"
xclip -selection clipboard -t image/png -o > "$WORK/pasted.png" 2>/dev/null ||
  fail "the copied picture was lost with the signal"
[ "$(pixel_difference "$WORK/pasted.png" "$WORK/copied.png")" = 0 ] || fail "a different picture was kept"
echo "PASS"
