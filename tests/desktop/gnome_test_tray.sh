#!/usr/bin/env bash
# The tray on a headless GNOME desktop: Velquin's icon shows in the top bar through
# the AppIndicator extension, a close request hides the window there, and the
# icon's menu entry "Nueva captura" starts a capture, as a user's click would.
source "$(dirname "$0")/lib.sh"
export VELQUIN_GNOME_PANEL=1
in_gnome_session 1280x720 "$@"

gn_start_remote
wl_make_picture 1280x720 "$WORK/picture.png"
export QT_QPA_PLATFORM=wayland
start_velquin
wait_for 20 gn_main_window_shown || fail "no main window"

# The indicator's menu entries, as the top bar shows them once opened, as a click
# opens it (opening asks the program for the entries again): "label/label/..".
tray_menu() {
  gn_eval 'Object.entries(velquinMain.panel.statusArea)
    .filter(([name]) => name.startsWith("appindicator"))
    .map(([, indicator]) => {
      if (!indicator.menu.isOpen)
        indicator.menu.open(false);
      return indicator.menu._getMenuItems().map(i => i.label ? i.label.text : "").join("/");
    })
    .join(";")'
}
has_menu() { tray_menu | grep -q "Nueva captura"; }
registered() {
  gdbus call --session --dest org.kde.StatusNotifierWatcher --object-path /StatusNotifierWatcher \
    --method org.freedesktop.DBus.Properties.Get org.kde.StatusNotifierWatcher RegisteredStatusNotifierItems
}
wait_for 15 has_menu ||
  fail "no Velquin icon with its menu in the top bar: '$(tray_menu)'; registered: $(registered 2>&1)"
gn_eval 'Object.entries(velquinMain.panel.statusArea)
  .filter(([name]) => name.startsWith("appindicator")).forEach(([, indicator]) => indicator.menu.close(false))' > /dev/null

gn_eval 'global.get_window_actors().map(a => a.meta_window)
  .filter(w => (w.get_wm_class() || "").toLowerCase().includes("velquin"))
  .forEach(w => w.delete(global.get_current_time()))' > /dev/null
hidden() { [ -z "$(gn_windows | awk -F'|' '$4 == "false"')" ]; }
wait_for 10 hidden || fail "a close request did not hide the window to the tray"
kill -0 "$VELQUIN_PID" || fail "a close request ended the program"

gn_set_background "$WORK/picture.png"
convert "$WORK/picture.png" -crop 1280x680+0+40 +repage "$WORK/below.png"
below_bar_is() {
  rm -f "$WORK/screen.png"
  gn_remote shot "$WORK/screen.png" && convert "$WORK/screen.png" -crop 1280x680+0+40 +repage "$WORK/screen-below.png" &&
    [ "$(compare -metric AE -fuzz "${2:-0}" "$WORK/screen-below.png" "$1" null: 2>&1 | awk '{print int($1)}')" = 0 ]
}
wait_for 15 below_bar_is "$WORK/below.png" || fail "the desktop does not show the picture"

# "Nueva captura" chosen in the top bar's menu from the keyboard: the menu opened,
# the entry given the focus, and Return pressed; true once the entry had the focus.
focus_new_capture_in_tray() {
  gn_eval 'Object.entries(velquinMain.panel.statusArea)
    .filter(([name]) => name.startsWith("appindicator"))
    .map(([, indicator]) => {
      if (!indicator.menu.isOpen)
        indicator.menu.open(false);
      return indicator.menu._getMenuItems()
        .filter(i => i.label && i.label.text.includes("Nueva captura"))
        .map(i => { i.grab_key_focus(); return i.has_key_focus() ? "focused" : ""; }).join();
    })
    .join()' | grep -q focused
}
wait_for 10 focus_new_capture_in_tray || fail "the icon's menu has no Nueva captura: '$(tray_menu)'"
wl_key Return
wl_dimmed "$WORK/below.png" "$WORK/below-dimmed.png"
wait_for 15 below_bar_is "$WORK/below-dimmed.png" 1% || fail "the tray's Nueva captura did not show the frozen picture, dimmed"
wl_key Escape
wait_for 10 gn_main_window_shown || fail "Esc did not bring the main window back"
echo "PASS"
