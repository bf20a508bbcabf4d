#!/usr/bin/env bash
# A program's window on sway: Velquin (native) asked over the bus takes the window
# under the pointer, as sway's tree places it, from the portal's frozen picture.
source "$(dirname "$0")/lib.sh"
in_wayland_session 1280x720 "$@"

# The other program's container and its inside, from sway's tree: "x y w h ix iy iw ih"
# (the inside relative to the container).
other_rects() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def find(node):
    if (node.get("window_properties") or {}).get("class") == "Xmessage" or node.get("name") == "another program":
        return node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        found = find(child)
        if found:
            return found
n = find(json.load(sys.stdin))
if not n:
    sys.exit(1)
r, w = n["rect"], n["window_rect"]
print(r["x"], r["y"], r["width"], r["height"], w["x"], w["y"], w["width"], w["height"])'
}

wl_make_picture 1280x720 "$WORK/picture.png"
wl_show_picture "$WORK/picture.png"
xmessage -title "another program" "another program" > /dev/null 2>&1 &
other=$!
trap 'kill $other 2>/dev/null; cleanup_test' EXIT
wait_for 15 other_rects || fail "no other program's window"
swaymsg '[title="another program"] floating enable, resize set 320 140, move position 200 150' > /dev/null
sleep 1
read -r x y w h ix iy iw ih < <(other_rects)
grim "$WORK/before.png"

export QT_QPA_PLATFORM=wayland
start_velquin
wait_for 15 wl_main_window_shown || fail "no main window"
sleep 0.5
velquin_action new-capture-program ||
  fail "the bus refused new-capture-program"
# The overlay: the frozen picture, dimmed, where the screen was the picture.
wl_dimmed "$WORK/before.png" "$WORK/dimmed.png"
convert "$WORK/dimmed.png" -crop 100x100+1000+500 +repage "$WORK/dimmed_corner.png"
overlay_up() { grim -g "1000,500 100x100" "$WORK/corner.png" 2>/dev/null &&
  [ "$(pixel_difference "$WORK/corner.png" "$WORK/dimmed_corner.png" 1%)" = 0 ]; }
wait_for 15 overlay_up || fail "no overlay"
# A headless sway has no pointer: the overlay's arrow keys move it (from the corner,
# ten pixels a step with Shift) and Enter takes the window there.
steps() { local i; for ((i = 0; i < $2; i++)); do printf -- '-k %s ' "$1"; done; }
# shellcheck disable=SC2046
wl_keys -M shift $(steps Right $(((x + ix + 20) / 10))) $(steps Down $(((y + iy + 20) / 10))) -m shift
sleep 0.3
wl_keys -k Return
wait_for 15 wl_main_window_shown 100 || fail "no snip of the window"
sleep 0.5
wl_save_snip_as "$WORK/window.png"
snip_is_window "$WORK/window.png" "$WORK/before.png" "$w" "$h" "$ix" "$iy" "$iw" "$ih" $((x + ix)) $((y + iy))
echo "PASS"
