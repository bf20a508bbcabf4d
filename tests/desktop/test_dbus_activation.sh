#!/usr/bin/env bash
# An installed Velquin started by the session bus: the desktop's "new-capture" action
# goes straight to the capture, without the splash; Activate then shows the window;
# the menu entry's action line works for desktops that do not activate over D-Bus.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

prefix="$WORK/prefix"
cmake --install "$(dirname "$BIN")" --prefix "$prefix" > "$WORK/install.log" || fail "install failed"
entry="$prefix/share/applications/org.velquin.Velquin.desktop"
desktop-file-validate "$entry" > "$WORK/validate.log" 2>&1 || fail "menu entry: $(cat "$WORK/validate.log")"
[ -f "$prefix/share/dbus-1/services/org.velquin.Velquin.service" ] || fail "no D-Bus service file"

# A bus of our own that knows the installed service, as a desktop's bus would.
start_private_bus "$prefix/share/dbus-1/services"
# The bus, not this script, starts the program: end it by the process id the bus knows.
trap 'end_bus_name org.velquin.Velquin; cleanup_test' EXIT

show_test_pattern
gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
  --method org.freedesktop.Application.ActivateAction new-capture '[]' '{}' > /dev/null ||
  fail "the bus could not start Velquin for the action"
splash_shown() { velquin_windows | awk '$4 == 200 && $5 == 200 {f = 1} END {exit !f}'; }
wait_for 10 overlay_shown || fail "the action opened no overlay"
splash_shown && fail "the splash showed before the capture"
sleep 0.3
drag 100 100 260 220
wait_for 10 main_window_shown || fail "no snip"

# The menu entry's action, run the way a desktop without D-Bus activation runs it.
action=$(sed -n '/^\[Desktop Action new-capture\]/,/^\[/s/^Exec=//p' "$entry")
[ -n "$action" ] || fail "no new-capture action in the menu entry"
eval "$action" > /dev/null || fail "the menu entry's action failed: $action"
wait_for 10 overlay_shown || fail "the menu entry's action opened no overlay"
xdotool key Escape
wait_for 5 overlay_gone || fail "the overlay did not close"
gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
  --method org.freedesktop.Application.Activate '{}' > /dev/null || fail "Activate failed"
wait_for 5 main_window_shown || fail "Activate did not show the window"

# The one-line command the README and the manual give for a desktop's one-line
# "Command" field (GNOME's custom shortcuts).
cmd=$(sed -n 's/^ *\(gapplication action org.velquin.Velquin new-capture\)$/\1/p' "$SOURCE/README.md" | head -n1)
[ -n "$cmd" ] || fail "the README gives no one-line command"
$cmd || fail "the one-line command failed: $cmd"
wait_for 10 overlay_shown || fail "the one-line command opened no overlay"
xdotool key Escape
wait_for 5 overlay_gone || fail "the overlay did not close"

# The menu entry's action for window mode, run as a launcher without D-Bus
# activation runs it: one click takes one cell of the 3 x 3 grid.
action=$(sed -n '/^\[Desktop Action new-capture-window\]/,/^\[/s/^Exec=//p' "$entry")
[ -n "$action" ] || fail "no window-mode action in the menu entry"
eval "$action" > /dev/null || fail "the window-mode action failed: $action"
wait_for 10 overlay_shown || fail "the window-mode action opened no overlay"
sleep 0.3
xdotool mousemove 450 300 click 1
wait_for 10 main_window_shown || fail "no snip in window mode"
sleep 0.5
copy_snip_to "$WORK/cell.png"
[ "$(identify -format %wx%h "$WORK/cell.png")" = 300x200 ] ||
  fail "the window-mode action's snip is $(identify -format %wx%h "$WORK/cell.png"), not one cell"
# That mode was the action's alone: Ctrl+N is a rectangle again, as the drop-down has it.
start_capture_with_ctrl_n
drag 100 100 250 200
wait_for 10 main_window_shown || fail "no rectangle snip after the window-mode action"
sleep 0.5
copy_snip_to "$WORK/after.png"
[ "$(identify -format %wx%h "$WORK/after.png")" = 150x100 ] ||
  fail "after the window-mode action Ctrl+N took $(identify -format %wx%h "$WORK/after.png"), not the 150x100 rectangle"
# An unknown mode: refused with the modes that exist, and nothing starts.
if gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
     --method org.freedesktop.Application.ActivateAction new-capture "[<'circle'>]" '{}' \
     > "$WORK/refused.log" 2>&1; then
  fail "an unknown mode was accepted"
fi
grep -q "rectangle, freeform, window, fullscreen" "$WORK/refused.log" ||
  fail "the refusal does not name the modes: $(cat "$WORK/refused.log")"
sleep 1
overlay_shown && fail "an unknown mode started a capture"
echo "PASS"
