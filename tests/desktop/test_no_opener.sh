#!/usr/bin/env bash
# Without xdg-open, mail and print say where the snip was written.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/app" "$WORK/nobin"
cp "$BIN" "$WORK/app/velquin"
show_test_pattern
PATH="$WORK/nobin" start_velquin "$WORK/app/velquin"
wait_main_window > /dev/null
snip_rectangle 100 100 260 220
box_gone() { ! window_search --onlyvisible --name "^$1\$" > /dev/null; }
for entry in "mail Enviar temp_snip_" "print Imprimir temp_print_"; do
  read -r control title prefix <<< "$entry"
  click_control "$control"
  wait_active_titled "$title"
  ls "$WORK/app/$prefix"*.png > /dev/null 2>&1 || fail "no $prefix file written"
  sleep 0.3
  xdotool key Return
  wait_for 5 box_gone "$title" || fail "\"$title\" box did not close"
done
echo "PASS"
