#!/usr/bin/env bash
# A paste under way when the program is told to end (SIGTERM, or "Salir") is served
# to its end: the pasting program gets the whole picture, not a hang. A picture of
# noise makes the PNG large enough to go in pieces (INCR). "late": the paste is asked
# for after the signal, while the keeper takes the clipboard over. "slow": the
# pasting program takes each piece a second after it is offered, as over a slow link.
#   test_paste_at_quit.sh [signal|salir|late|slow]
source "$(dirname "$0")/lib.sh"
in_xsession 3840x2160 "$@"
how=${1:-signal}

convert -size 3840x2160 xc: +noise Random -depth 8 "$WORK/noise.png"
display -window root "$WORK/noise.png"
start_velquin
wait_main_window > /dev/null
choose_in_dropdown 130 3   # "Pantalla completa": the whole screen as the snip
wait_for 10 main_window_shown || fail "no whole-screen snip"
sleep 0.5
printf 'none' | xclip -selection clipboard -i
focus_main
xdotool key ctrl+c   # its PNG is encoded while the paste below waits for it
sleep 0.3

paste() { timeout 60 xclip -selection clipboard -t image/png -o > "$1" 2>/dev/null; }
if [ "$how" = slow ]; then
  paste() { timeout 60 "$VELQUIN_SLOW_PASTE" 1000 > "$1" 2> "$WORK/pieces"; }
fi
if [ "$how" = salir ]; then
  tray_menu_shown_keys() { tray_menu_keys Up; }
  tray_menu_shown_keys   # the menu open on "Salir", ready
fi
if [ "$how" = late ]; then
  kill -TERM "$VELQUIN_PID"
  sleep 0.45   # past the quiet moment before the keeper starts
fi
paste "$WORK/pasted.png" &
paster=$!
sleep 0.05
case $how in
  salir) xdotool key Return ;;
  signal|slow) kill -TERM "$VELQUIN_PID" ;;
esac
wait "$paster" || fail "the paste asked for at quit got nothing (status $?)"
if [ "$how" = slow ]; then
  [ "$(grep -c piece "$WORK/pieces")" -ge 2 ] || fail "the picture did not go in pieces: nothing slow was tried"
fi
wait_velquin_gone 20 || fail "the program did not end"
VELQUIN_PID=""
paste "$WORK/later.png" || fail "nothing to paste once the program has ended"
[ "$(identify -format %wx%h "$WORK/later.png")" = 3840x2160 ] || fail "the keeper serves no whole-screen snip"
[ "$(pixel_difference "$WORK/pasted.png" "$WORK/later.png")" = 0 ] ||
  fail "the paste asked for at quit is not the picture copied"
printf 'text' | xclip -selection clipboard -i   # the keeper goes
echo "PASS"
