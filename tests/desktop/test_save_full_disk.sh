#!/usr/bin/env bash
# Saving onto a full disk: the warning with its reason, the old file untouched, no
# cut-off file left behind, whether the name was taken or new, and whether the
# picture is larger than Qt's write buffer or a few hundred bytes that only fail
# when flushed. Needs root for a small tmpfs, mounted in a namespace of this test's
# own so that nothing of it outlives the test.
source "$(dirname "$0")/lib.sh"
in_own_mounts "$@"
in_xsession 900x600 "$@"

disk="$WORK/disk"
mkdir -p "$disk"
mount -t tmpfs -o size=64k tmpfs "$disk" 2> "$WORK/mount.log" ||
  fail "cannot mount a 64k tmpfs (root needed): $(cat "$WORK/mount.log")"
trap 'umount "$disk" 2>/dev/null; cleanup_test' EXIT
convert -size 40x30 xc:green "$disk/old.png"
# Every last byte taken.
dd if=/dev/zero of="$disk/filler" bs=1k 2> /dev/null
old_sum=$(md5sum < "$disk/old.png")

# Noise on the left (400 x 300 of it takes far more than 64k as PNG), one plain
# colour on the right (a few hundred bytes).
convert -size 450x600 xc: +noise Random \( -size 450x600 xc:steelblue \) +append "$WORK/screen.png"
display -window root "$WORK/screen.png"
# Started in the full folder, where the save dialog opens, so that only a name is
# typed: a whole path typed into Qt's dialog on a loaded machine has ended up in
# the folder above.
cd "$disk"
start_velquin
cd - > /dev/null
wait_main_window > /dev/null

# The question whether to replace a file: a second "Guardar recorte" window.
replace_question_shown() {
  [ "$(save_dialogs)" -ge 2 ]
}
for snip in "40 100 440 400" "500 100 800 400"; do
  # shellcheck disable=SC2086
  snip_rectangle $snip
  for name in old.png new.png; do
    save_as "$name"
    if [ $name = old.png ]; then
      wait_for 10 replace_question_shown || fail "no question whether to replace old.png"
      sleep 0.3
      xdotool key s   # "Sí": replace it
    fi
    wait_active_titled "Guardar"
    xdotool key Return   # the warning's OK
    sleep 0.5
    [ "$(md5sum < "$disk/old.png")" = "$old_sum" ] || fail "saving the snip $snip as $name damaged the old file"
    left=$(ls -A "$disk" | tr '\n' ' ')
    [ "$left" = "filler old.png " ] || fail "saving the snip $snip as $name left: $left"
    window_search --onlyvisible --name '^Guardar$' > /dev/null && fail "the warning did not close"
  done
done
echo "PASS"
