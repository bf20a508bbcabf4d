#!/usr/bin/env bash
# A free-form snip saved as PNG keeps its transparent outside; as JPEG and BMP, which
# cannot hold transparency, the outside is white, never black. And the save dialog
# leaves nothing in the user's configuration.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/home"
export HOME="$WORK/home"
unset XDG_CONFIG_HOME
show_test_pattern
start_velquin
wait_main_window > /dev/null
choose_in_dropdown 130 1   # free form
sleep 0.3
start_capture_with_ctrl_n
draw_outline 200,100 300,200 200,300 100,200 190,110 195,105
wait_for 10 main_window_shown || fail "main window did not come back"
sleep 0.5

for format in png jpg bmp; do
  save_as "$WORK/snip.$format"
  wait_for 10 test -s "$WORK/snip.$format" || fail "nothing saved as $format"
  sleep 0.5
  corner=$(convert "$WORK/snip.$format" -format '%[fx:int(255*p{3,3}.r)] %[fx:int(255*p{3,3}.g)] %[fx:int(255*p{3,3}.b)] %[fx:int(255*p{3,3}.a)]' info:)
  read -r r g b a <<< "$corner"
  if [ $format = png ]; then
    [ "$a" = 0 ] || fail "the PNG's outside is not transparent ($corner)"
  else
    [ "$r" -ge 250 ] && [ "$g" -ge 250 ] && [ "$b" -ge 250 ] || fail "the $format's outside is not white ($corner)"
  fi
done
tray_menu_keys Up Return   # "Salir"
wait_velquin_gone 15 || fail "Salir did not end the program"
[ -z "$(find "$HOME" -type f)" ] || fail "files left in the home folder: $(find "$HOME" -type f)"
echo "PASS"
