#!/usr/bin/env bash
# Velquin with KDE Plasma's own portals (kwin on its virtual backend, no tray).
# The splash has no title bar and leaves after its three seconds. The Print key is
# named when the shortcut session is made (Plasma 5.27 binds only those), so Print
# starts a capture; Velquin asks nothing to be bound that the desktop already has
# (Plasma opens its shortcut settings at each such request: on 5.27 never, on 6 at
# the first start only), and no note says the key is missing. Refused by KWin (no
# menu entry names it), the program goes to the portal, here unable to save its
# picture (no Pictures folder): the capture is asked once more, then ends with the
# program's message, and the program goes on.
source "$(dirname "$0")/lib.sh"
in_kde_session 1280x720 "$@"

kd_start_remote
if kde_screenshots_offered; then
  wl_make_picture 1280x720 "$WORK/picture.png"
  kd_show_picture "$WORK/picture.png" "$WORK/shown.png"
  wl_dimmed "$WORK/shown.png" "$WORK/dimmed.png"
fi
dbus-monitor --session "type='method_call',interface='org.freedesktop.portal.GlobalShortcuts'" \
  "type='method_call',interface='org.freedesktop.portal.Screenshot'" > "$WORK/bus.log" 2>&1 &
monitor=$!
trap 'kill $monitor 2>/dev/null; cleanup_test' EXIT
sleep 0.5

export QT_QPA_PLATFORM=wayland
start_velquin
# The splash as KWin has it, its frame included: "width|height".
splash() {
  kde_script 'windows().filter(c => c.resourceClass.toLowerCase().includes("velquin") && c.width < 552)
    .forEach(c => say([c.width, c.height].join("|")));'
}
wait_for 10 eval '[ -n "$(splash)" ]' || fail "no splash"
[ "$(splash)" = "200|200" ] || fail "the splash has a frame: $(splash)"
wait_for 20 kde_main_window_shown || fail "no main window"
sleep 5
[ -z "$(splash)" ] || fail "the splash stayed"

grep -q 'member=CreateSession' "$WORK/bus.log" || fail "the program did not ask KDE's portal for the key"
binds() { grep -c 'member=BindShortcuts' "$WORK/bus.log"; }
# Plasma 5.27 has the shortcut from the session's start; Plasma 6 binds it once.
first_binds=$(binds)
[ "$(kde_major)" -lt 6 ] && [ "$first_binds" != 0 ] &&
  fail "the program asked for a shortcut that the session had from its start"
[ "$first_binds" -le 1 ] || fail "the program asked for the shortcut $first_binds times"
kde_window_titled "Tecla Impr Pant" && fail "a note says that Print is not bound"

# Print starts a capture: the overlay where KWin takes screenshots, the program's
# message where it cannot.
overlay_shown() { kd_screen_is "$WORK/dimmed.png" 1%; }
kd_remote key Print
if kde_screenshots_offered; then
  wait_for 15 overlay_shown || fail "Print did not start a capture"
  wl_key Escape
else
  wait_for 30 kde_window_titled Captura || fail "Print did not start a capture"
  kde_close_window Captura
fi
wait_for 10 kde_main_window_shown || fail "the main window did not come back after the capture"

# A program KWin does not know (no menu entry names it) goes to the portal, here
# unable to save its picture.
kill "$VELQUIN_PID" && wait "$VELQUIN_PID" 2> /dev/null
rm "$HOME/.local/share/applications/org.velquin.Velquin.desktop"
rmdir "$HOME"/Pictures 2> /dev/null || { rm -f "$HOME"/Pictures/*; rmdir "$HOME/Pictures"; }
start_velquin
wait_for 20 kde_main_window_shown || fail "no main window after a restart"
sleep 2
[ "$(binds)" = "$first_binds" ] || fail "a second start asked for the shortcut again"
before=$(grep -c 'member=Screenshot' "$WORK/bus.log")
wl_ctrl n
wait_for 30 kde_window_titled Captura || fail "no message when KDE's portal could not capture"
[ $(($(grep -c 'member=Screenshot' "$WORK/bus.log") - before)) = 2 ] ||
  fail "the failed capture was not asked exactly once more: $(grep -c 'member=Screenshot' "$WORK/bus.log") requests"
kill -0 "$VELQUIN_PID" || fail "the program ended"
kde_close_window Captura
wait_for 10 kde_main_window_shown || fail "the main window did not come back"
echo "PASS"
