#!/usr/bin/env bash
# A file the user may write in a folder they may not is saved over in place, the
# only way there. On a full disk that cannot take the new picture, the save is
# refused with the old file byte for byte as it was; a picture that fits in the old
# file's room is saved. Run as an ordinary user (nobody: root may write any folder),
# on a small tmpfs in a mount namespace of this test's own.
source "$(dirname "$0")/lib.sh"
in_own_mounts "$@"
in_xsession 900x600 "$@"

program=$(program_for_others)
disk="$WORK/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=64k,mode=755 tmpfs "$disk" 2> "$WORK/mount.log" ||
  fail "cannot mount a 64k tmpfs (root needed): $(cat "$WORK/mount.log")"
trap 'umount "$disk" 2>/dev/null; cleanup_test' EXIT
mkdir -m 755 "$disk/shared"   # root's: nobody may add a file here
convert -size 40x30 xc:green "$disk/shared/old.png"
chown nobody "$disk/shared/old.png"
dd if=/dev/zero of="$disk/filler" bs=1k 2> /dev/null   # every last byte taken
old_sum=$(md5sum < "$disk/shared/old.png")

home="$WORK/home"
mkdir -p "$home" "$WORK/runtime"
chown -R nobody "$home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
# Noise on the left (far more than 64k as PNG), one plain colour on the right.
convert -size 450x600 xc: +noise Random \( -size 450x600 xc:steelblue \) +append "$WORK/screen.png"
display -window root "$WORK/screen.png"
start_velquin setpriv --reuid=nobody --regid=nogroup --clear-groups -- \
  env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_RUNTIME_DIR="$WORK/runtime" "$program"
wait_main_window > /dev/null

replace_question_shown() {
  [ "$(save_dialogs)" -ge 2 ]
}
save_over_old() {
  save_as "$disk/shared/old.png"
  wait_for 10 replace_question_shown || fail "no question whether to replace old.png"
  sleep 0.3
  xdotool key s   # "Sí": replace it
}

snip_rectangle 40 100 440 400   # noise: cannot fit
save_over_old
wait_active_titled "Guardar"
xdotool key Return   # the warning's OK
sleep 0.5
[ "$(md5sum < "$disk/shared/old.png")" = "$old_sum" ] || fail "a refused save in place damaged the old file"
[ "$(ls -A "$disk/shared")" = old.png ] || fail "something was left beside the old file"

snip_rectangle 500 100 560 140   # plain colour: a few hundred bytes, room enough
save_over_old
saved() { [ "$(md5sum < "$disk/shared/old.png")" != "$old_sum" ]; }
wait_for 10 saved || fail "a picture that fits was not saved in place"
sleep 0.5
[ "$(identify -format %wx%h "$disk/shared/old.png")" = 60x40 ] || fail "the file saved in place is not the snip"
echo "PASS"
