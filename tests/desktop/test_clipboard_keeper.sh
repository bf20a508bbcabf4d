#!/usr/bin/env bash
# What was copied stays pasteable after "Salir" with no clipboard manager running,
# served by a keeper that goes as soon as another program takes the clipboard.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern
start_velquin
wait_main_window > /dev/null
snip_rectangle 100 100 260 220
copy_snip_to "$WORK/copied.png"
targets() { xclip -selection clipboard -t TARGETS -o 2>/dev/null | sort; }
targets > "$WORK/offered"

tray_menu_keys Up Return   # "Salir"
wait_velquin_gone 15 || fail "Salir did not end the program"
xclip -selection clipboard -t image/png -o > "$WORK/pasted.png" 2>/dev/null ||
  fail "nothing to paste once Velquin has quit"
[ "$(pixel_difference "$WORK/pasted.png" "$WORK/copied.png")" = 0 ] ||
  fail "the picture pasted after quitting is not the one copied"
# The very bytes the program served, not the picture encoded again, and what it
# offered, not more.
cmp -s "$WORK/pasted.png" "$WORK/copied.png" || fail "the keeper serves the picture encoded again"
[ "$(targets)" = "$(cat "$WORK/offered")" ] ||
  fail "the keeper offers $(targets | tr '\n' ' '), the program offered $(tr '\n' ' ' < "$WORK/offered")"
keeper_running || fail "no keeper serves the clipboard"
[ -z "$(ls "$XDG_RUNTIME_DIR" | grep velquin-clipboard)" ] || fail "the hand-over file was left behind"

# Another program takes the clipboard: the keeper has nothing left to do.
printf 'text' | xclip -selection clipboard -i
wait_for 10 keeper_gone ||
  fail "the keeper stayed after another program took the clipboard"
echo "PASS"
