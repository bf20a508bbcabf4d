#!/usr/bin/env bash
# Two monitors on the headless GNOME desktop, one picture spanned over both: Ctrl+N
# dims each monitor's own part on it; Esc closes both overlays; a rectangle dragged
# on the second monitor is exactly that part of the picture; a whole-screen snip is
# exactly the part of the monitor the main window is on, on the monitor it opens on
# and, moved there by the shell, on the other.
source "$(dirname "$0")/lib.sh"
in_gnome_session "1280x720 1280x720" "$@"

gn_start_remote
wl_make_picture 2560x720 "$WORK/picture.png"
convert "$WORK/picture.png" -crop 1280x720+0+0 +repage "PNG24:$WORK/monitor-0.png"
convert "$WORK/picture.png" -crop 1280x720+1280+0 +repage "PNG24:$WORK/monitor-1.png"
gn_set_background "$WORK/picture.png" spanned
wait_for 15 gn_screen_is "$WORK/picture.png" ||
  fail "the desktop does not show the picture over both monitors ($(identify -format %wx%h "$WORK/screen.png"))"

# The main window's monitor, as the shell counts them; with an argument, the window
# is moved to that monitor first and given the keyboard.
main_window_monitor() {  # [MONITOR]
  gn_eval "(() => {
    const w = global.get_window_actors().map(a => a.meta_window)
      .filter(w => (w.get_wm_class() || '').toLowerCase().includes('velquin') && w.get_frame_rect().width >= 552)[0];
    if ('${1:-}' !== '') { w.move_to_monitor(${1:-0}); w.activate(global.get_current_time()); }
    return String(w.get_monitor());
  })()"
}

export QT_QPA_PLATFORM=wayland
start_velquin
wait_for 20 gn_main_window_shown || fail "no main window"
gn_capture_dims_then_escape "$WORK/picture.png"

# A rectangle dragged on the second monitor: the snip is there once the overlays
# have closed.
wl_ctrl n
wait_for 15 gn_screen_is "$WORK/dimmed.png" 1% || fail "Ctrl+N did not show the overlays again"
gn_drag 1380 100 1580 300 || fail "the shell did not move the pointer where asked"
overlays_closed() { ! gn_screen_is "$WORK/dimmed.png" 1% && gn_main_window_shown 100; }
wait_for 15 overlays_closed || fail "no snip of a rectangle on the second monitor"
sleep 0.5
wl_save_snip_as "$WORK/rectangle.png"
convert "$WORK/picture.png" -crop 200x200+1380+100 +repage "PNG24:$WORK/rectangle-want.png"
[ "$(pixel_difference "$WORK/rectangle.png" "$WORK/rectangle-want.png")" = 0 ] ||
  fail "the rectangle on the second monitor is not its part of the picture ($(identify -format %wx%h "$WORK/rectangle.png"), $(pixel_difference "$WORK/rectangle.png" "$WORK/rectangle-want.png") pixels differ)"

# A fresh start for each whole-screen snip (no snip shown until the new one comes).
restart_velquin() {
  kill "$VELQUIN_PID" && wait "$VELQUIN_PID" 2> /dev/null
  start_velquin
  wait_for 20 gn_main_window_shown || fail "no main window after a restart"
}
restart_velquin

sleep 1
first=$(main_window_monitor)
[ -n "$first" ] || fail "the shell does not say where the main window is"
wl_full_screen_snip_is "$WORK/monitor-$first.png"

# The window on the other monitor.
restart_velquin
other=$((1 - first))
main_window_monitor "$other" > /dev/null
moved() { [ "$(main_window_monitor)" = "$other" ]; }
wait_for 10 moved || fail "the shell did not move the window to monitor $other"
sleep 1
wl_full_screen_snip_to "$WORK/full-$other.png"
[ "$(pixel_difference "$WORK/full-$other.png" "$WORK/monitor-$other.png")" = 0 ] || {
  cp "$WORK/full-$other.png" "$VELQUIN_KEEP/"
  fail "the snip on monitor $other is not its picture (from monitor $first: $(pixel_difference "$WORK/full-$other.png" "$WORK/monitor-$first.png") pixels differ)"
}

echo "PASS"
