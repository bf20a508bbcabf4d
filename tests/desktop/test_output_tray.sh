#!/usr/bin/env bash
# Passing the snip on (save, mail, print) and living in the tray, with the real
# program, a real save dialog and an xdg-open that logs what it is given.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

# The program runs from a folder of its own, so its temporary files are easy to see;
# a file an earlier run left behind must go at the real close as well.
mkdir -p "$WORK/app"
cp "$BIN" "$WORK/app/velquin"
touch "$WORK/app/temp_snip_19990101_000000.png" "$WORK/app/keep.png"
fake_opener

show_test_pattern
start_velquin "$WORK/app/velquin"
wait_main_window > /dev/null
snip_rectangle 100 100 260 220

# Save through the real dialog, as BMP by the name's suffix.
save_as "$WORK/saved.bmp"
wait_for 10 test -s "$WORK/saved.bmp" || fail "nothing saved"
sleep 0.3
[[ "$(identify -format '%m %wx%h' "$WORK/saved.bmp")" == BMP*" 160x120" ]] || fail "saved file is not a 160x120 BMP"

# Mail and print hand one argument each to the opener.
click_control mail
wait_for 5 opener_calls_are 1 || fail "mail did not start xdg-open"
click_control print
wait_for 5 opener_calls_are 2 || fail "print did not start xdg-open"
mapfile -t lines < "$WORK/opener.log"
[ ${#lines[@]} = 4 ] || fail "opener got ${#lines[@]} lines: ${lines[*]}"
[[ "${lines[0]}" == "mailto:?subject=Velquin&attachment=$WORK/app/temp_snip_"*.png ]] || fail "mail URL: ${lines[0]}"
[[ "${lines[2]}" == "$WORK/app/temp_print_"*.png ]] || fail "print path: ${lines[2]}"
attachment=${lines[0]#mailto:?subject=Velquin&attachment=}
[ "$(identify -format %wx%h "$attachment")" = 160x120 ] || fail "mail's temporary file is not the snip"

# The minimise button and a window-manager close both hide to the tray.
click_control minimise
wait_for 5 main_window_hidden || fail "the minimise button did not hide the window"
read -r tx ty < <(tray_icon_centre)
xdotool mousemove "$tx" "$ty" click 1
wait_for 5 main_window_shown || fail "a click on the tray icon did not restore the window"
# Alt+F4 goes to whichever window has the keyboard: on a loaded machine the window
# manager may not have given it to the main window yet, so it is asked again.
main_active() {
  local id
  id=$(main_window)
  [ -n "$id" ] && [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ] && return
  focus_main
  return 1
}
wait_for 10 main_active || fail "the restored window did not take the keyboard"
xdotool key alt+F4
wait_for 5 main_window_hidden || fail "a window-manager close did not hide the window"
kill -0 "$VELQUIN_PID" || fail "the program ended on a window-manager close"

# "Nueva captura" from the tray menu brings the window back and starts a capture.
tray_menu_keys Down Down Return
wait_for 10 overlay_shown || fail "the tray's capture entry started no capture"
xdotool key Escape
wait_for 5 overlay_gone || fail "overlay did not close"

# "Salir" ends the program and sweeps the temporary files.
tray_menu_keys Up Return
wait_for 10 bash -c "! kill -0 $VELQUIN_PID 2>/dev/null" || fail "Salir did not end the program"
left=$(cd "$WORK/app" && ls)
[ "$left" = "$(printf 'keep.png\nvelquin')" ] || fail "left in the program's folder: $left"
VELQUIN_PID=""
echo "PASS"
