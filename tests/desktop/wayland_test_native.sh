#!/usr/bin/env bash
# Velquin as a native Wayland client on a headless sway desktop: the screen comes
# through the screenshot portal. Ctrl+N shows the known picture frozen and dimmed,
# Esc cancels, and a whole-screen snip chosen from the keyboard is saved exactly.
source "$(dirname "$0")/lib.sh"
in_wayland_session 1280x720 "$@"

wl_make_picture 1280x720 "$WORK/picture.png"
wl_show_picture "$WORK/picture.png"
export QT_QPA_PLATFORM=wayland
start_velquin
wait_for 15 wl_main_window_shown || fail "no main window"
sleep 0.5
# Docks find the menu entry for the window by its app_id.
swaymsg -t get_tree | python3 -c '
import json, sys
def ids(node):
    yield node.get("app_id")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from ids(child)
sys.exit(0 if "org.velquin.Velquin" in ids(json.load(sys.stdin)) else 1)' ||
  fail "the main window has another app_id than org.velquin.Velquin"

wl_keys -M ctrl n -m ctrl
wl_dimmed "$WORK/picture.png" "$WORK/dimmed.png"
wait_for 15 wl_screen_is "$WORK/dimmed.png" 1% || fail "Ctrl+N did not show the frozen picture, dimmed"
[ -n "${VELQUIN_SHOTS:-}" ] && cp "$WORK/screen.png" "$VELQUIN_SHOTS/wayland-overlay.png"
wl_keys -k Escape
wait_for 10 bash -c "! compare -metric AE -fuzz 1% <(grim -) '$WORK/dimmed.png' null: 2>/dev/null" ||
  fail "Esc did not close the overlay"
kill -0 "$VELQUIN_PID" || fail "the program ended"

# Keyboard only: the mode drop-down to "Pantalla completa"; then Ctrl+S and a name.
sleep 1
wl_full_screen_snip_is "$WORK/picture.png"
echo "PASS"
