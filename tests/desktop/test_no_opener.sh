#!/usr/bin/env bash
# Without xdg-open, mail and print say where the snip was written.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/app" "$WORK/nobin"
cp "$BIN" "$WORK/app/velquin"
show_test_pattern
PATH="$WORK/nobin" start_velquin "$WORK/app/velquin"
wait_main_window > /dev/null
start_capture_with_ctrl_n
drag 100 100 260 220
wait_for 10 main_window_shown || fail "no snip"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$(main_window)")"
for entry in "2 Enviar temp_snip_" "1 Imprimir temp_print_"; do
  read -r n title prefix <<< "$entry"
  xdotool mousemove $((X + WIDTH - 7 - 18 - (n - 1) * 39)) $((Y + 56)) click 1
  wait_active_titled "$title"
  ls "$WORK/app/$prefix"*.png > /dev/null 2>&1 || fail "no $prefix file written"
  sleep 0.3
  xdotool key Return
  wait_for 5 bash -c "! xdotool search --onlyvisible --name '^$title\$'" || fail "\"$title\" box did not close"
done
echo "PASS"
