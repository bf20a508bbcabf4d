#!/usr/bin/env bash
# From the keyboard alone: with a drop-down holding the focus (reached with Tab,
# or after choosing "Pantalla completa" with the keys), the window's own keys work.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern
start_velquin
wait_main_window > /dev/null
focus_main
xdotool key ctrl+n
wait_for 10 overlay_shown || fail "Ctrl+N opened no overlay"
sleep 0.3
drag 100 100 260 220
wait_for 10 main_window_shown || fail "no snip"
sleep 0.5

# The focus starts where no key does harm (the title bar's buttons take none); three
# Tabs reach the delay drop-down (New, mode, delay). Its list stays closed.
focus_main
for _ in 1 2 3; do xdotool key Tab; sleep 0.1; done
printf 'none' | xclip -selection clipboard -i
xdotool key ctrl+c
wait_for 5 clipboard_png "$WORK/copied.png" || fail "Ctrl+C did nothing with a drop-down focused"
convert "$WORK/pattern.png" -crop 160x120+100+100 +repage "$WORK/want.png"
[ "$(pixel_difference "$WORK/copied.png" "$WORK/want.png")" = 0 ] || fail "Ctrl+C copied something else"

# Back to the mode drop-down, and "Pantalla completa" chosen with the arrow keys: a
# whole-screen snip comes back with the focus still there, and Ctrl+S saves it.
xdotool key shift+Tab
for _ in 1 2 3; do xdotool key Down; sleep 0.1; done
wait_for 10 main_window_shown || fail "no full-screen snip"
sleep 1
save_as "$WORK/full.png"
wait_for 10 test -s "$WORK/full.png" || fail "Ctrl+S did nothing after choosing a mode"
[ "$(identify -format %wx%h "$WORK/full.png")" = 900x600 ] || fail "the full-screen snip is not 900x600"
echo "PASS"
