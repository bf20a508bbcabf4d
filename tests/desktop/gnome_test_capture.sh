#!/usr/bin/env bash
# Velquin on a headless GNOME desktop, as a native Wayland client or through
# Xwayland (the argument: wayland or xcb). The shell links the window to its menu
# entry; Ctrl+N shows the known picture frozen and dimmed; Esc cancels; a
# whole-screen snip chosen from the keyboard is saved exactly.
source "$(dirname "$0")/lib.sh"
in_gnome_session 1280x720 "$@"
platform=${1:-wayland}

gn_start_remote
wl_make_picture 1280x720 "$WORK/picture.png"
gn_show_picture "$WORK/picture.png"
# The menu entry, as a package installs it, for the shell to find the window's app by.
mkdir -p "$HOME/.local/share/applications"
sed "s|@VELQUIN_EXEC@|$BIN|" "$SOURCE/resources/org.velquin.Velquin.desktop.in" \
  > "$HOME/.local/share/applications/org.velquin.Velquin.desktop"

export QT_QPA_PLATFORM=$platform
start_velquin
wait_for 20 gn_main_window_shown || fail "no main window"
window_app() {
  gn_eval 'global.get_window_actors().map(a => a.meta_window)
    .filter(w => (w.get_wm_class() || "").toLowerCase().includes("velquin"))
    .map(w => imports.gi.Shell.WindowTracker.get_default().get_window_app(w).get_id()).join(",")'
}
linked() { [ "$(window_app)" = org.velquin.Velquin.desktop ]; }
wait_for 10 linked ||
  fail "the shell does not link the window to its menu entry: '$(window_app)'"

gn_capture_dims_then_escape "$WORK/picture.png"
kill -0 "$VELQUIN_PID" || fail "the program ended"

sleep 1
wl_full_screen_snip_is "$WORK/picture.png"
echo "PASS"
