#!/usr/bin/env bash
# Saving onto a nearly full disk: the warning, the old file untouched, no cut-off
# file left behind, whether the name was taken or new. Needs root for a small tmpfs.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

disk="$WORK/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=64k tmpfs "$disk" 2> "$WORK/mount.log" ||
  fail "cannot mount a 64k tmpfs (root needed): $(cat "$WORK/mount.log")"
trap 'umount "$disk" 2>/dev/null; cleanup_test' EXIT
convert -size 40x30 xc:green "$disk/old.png"
old_sum=$(md5sum < "$disk/old.png")

# Noise on the screen: 400 x 300 of it takes far more than 64k as PNG.
convert -size 900x600 xc: +noise Random "$WORK/noise.png"
display -window root "$WORK/noise.png"
start_velquin
wait_main_window > /dev/null
snip_rectangle 100 100 500 400

for name in old.png new.png; do
  save_as "$disk/$name"
  if [ $name = old.png ]; then
    sleep 1
    xdotool key y   # yes, replace it
  fi
  wait_active_titled "Guardar"
  xdotool key Return   # the warning's OK
  sleep 0.5
  [ "$(md5sum < "$disk/old.png")" = "$old_sum" ] || fail "saving as $name damaged the old file"
  left=$(ls -A "$disk")
  [ "$left" = "old.png" ] || fail "saving as $name left: $left"
done
echo "PASS"
