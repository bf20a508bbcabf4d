#!/usr/bin/env bash
# Journey: hide with the minimise button -> "Nueva captura" from the tray menu ->
# window-mode snip -> mail through a logging xdg-open -> "Salir": the process is
# gone and its temporary files with it.
#   journey_tray.sh WIDTHxHEIGHT
source "$(dirname "$0")/lib.sh"
in_xsession "$1" "$@"

mkdir -p "$WORK/app"
cp "$BIN" "$WORK/app/velquin"
fake_opener

show_test_pattern
start_velquin "$WORK/app/velquin"
wait_main_window > /dev/null
choose_in_dropdown 130 2   # window mode
sleep 0.3
click_control minimise
wait_for 5 main_window_hidden || fail "the minimise button did not hide the window"

read -r tx ty < <(tray_icon_centre)
[ -n "$tx" ] || fail "no tray icon"
tray_menu_keys Down Down Return
wait_for 10 overlay_shown || fail "the tray's capture entry started no capture"
sleep 0.3
w=$(screen_width) h=$(screen_height)
xdotool mousemove $((w / 2 - 5)) $((h / 2 - 5))
sleep 0.1
xdotool mousemove $((w / 2)) $((h / 2))
sleep 0.2
xdotool click 1
wait_for 10 main_window_shown || fail "no snip from window mode"
sleep 0.5

# Mail: one argument, the attachment beside the program, holding the middle cell.
click_control mail
wait_for 5 opener_calls_are 1 || fail "mail did not start xdg-open"
sleep 0.3
[ "$(wc -l < "$WORK/opener.log")" = 2 ] || fail "xdg-open got more than one argument"
attachment=$(head -n1 "$WORK/opener.log" | sed 's/^mailto:?subject=Velquin&attachment=//')
[[ "$attachment" == "$WORK/app/temp_snip_"*.png ]] || fail "attachment: $attachment"
cw=$((w / 3)) ch=$((h / 3))
convert "$WORK/pattern.png" -crop ${cw}x$ch+$cw+$ch +repage "$WORK/want.png"
[ "$(pixel_difference "$attachment" "$WORK/want.png")" = 0 ] || fail "the mailed snip is not the middle cell"

tray_menu_keys Up Return
wait_for 10 bash -c "! kill -0 $VELQUIN_PID 2>/dev/null" || fail "Salir did not end the program"
VELQUIN_PID=""
ls "$WORK/app" | grep -q '^temp_' && fail "temporary files left: $(ls "$WORK/app")"
echo "PASS"
