#!/usr/bin/env bash
# Started by the desktop (D-Bus activation), Velquin's working folder is "/", which a
# user cannot write: Ctrl+S then Enter saves in the Pictures folder, or at home where
# there is none. Run as an ordinary user (nobody), as root may write "/".
source "$(dirname "$0")/lib.sh"
needs_root "another user: the program runs as nobody"
in_xsession 900x600 "$@"

program=$(program_for_others)
home="$WORK/home"
mkdir -p "$home/Pictures" "$WORK/runtime"
chown -R nobody "$home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
show_test_pattern
cd /
start_velquin setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
  env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$WORK/runtime" "$program"
wait_main_window > /dev/null
snip_rectangle 100 100 300 250

saved_in() { ls "$1"/Velquin_*.png > /dev/null 2>&1; }
for place in "$home/Pictures" "$home"; do
  focus_main
  xdotool key ctrl+s
  wait_active_titled "Guardar recorte"
  xdotool key Return
  wait_for 10 saved_in "$place" || fail "Ctrl+S and Enter saved nothing in $place"
  rm -rf "$home/Pictures"   # next time: no Pictures folder
done
echo "PASS"
