#!/usr/bin/env bash
# Whole-program figures on a headless GNOME desktop (inside scripts/gnome-session):
# Ctrl+N until the shell has drawn the overlay's first frame, median of 5, and the
# screenshot portal's own time for the same screen, median of 5.
#   gnome.sh "WIDTHxHEIGHT..." PORTAL_TIME_PROGRAM
# A size each monitor (as scripts/gnome-session takes them), side by side; with
# several, until every monitor's overlay has its first frame.
VELQUIN_IN_GN=1
source "$VELQUIN_SOURCE/tests/desktop/lib.sh"
source "$VELQUIN_SOURCE/bench/lib.sh"
size=$1 portal_time=$2
read -ra monitors <<< "$size"
w=${monitors[0]%x*} h=${monitors[0]#*x}   # the smallest frame that counts
width=0
for monitor in "${monitors[@]}"; do
  width=$((width + ${monitor%x*}))
  [ "${monitor#*x}" -lt "$h" ] && h=${monitor#*x}
  [ "${monitor%x*}" -lt "$w" ] && w=${monitor%x*}
done

gn_start_remote
desktop_like_picture "$width" "$h" "$WORK/picture.png"
if [ ${#monitors[@]} = 1 ]; then
  gn_show_picture "$WORK/picture.png"
else
  gn_set_background "$WORK/picture.png" spanned
  wait_for 15 gn_screen_is "$WORK/picture.png" || fail "the desktop does not show the picture"
fi

portal=$(portal_alone "$portal_time")

export QT_QPA_PLATFORM=wayland
# Each step of a capture, in ms since Ctrl+N reached the program (velquin.trace).
export QT_LOGGING_RULES="velquin.trace.debug=true"
start_velquin
wait_for 20 gn_main_window_shown || fail "no window"
sleep 4
# When the shell had drawn a first full-screen frame on every monitor after T
# (wall-clock µs), if it has.
overlay_frame_after() {
  gn_eval "(() => { const f = globalThis.velquinFirstFrames.filter(f => f[0] > $1 && f[1] >= $w && f[2] >= $h);
    return f.length >= ${#monitors[@]} ? f[${#monitors[@]} - 1][0] : ''; })()"
}
times=()
for i in 1 2 3 4 5; do
  t0=${EPOCHREALTIME/./}
  gn_keys ctrl+n
  frame=""
  for _ in $(seq 200); do
    frame=$(overlay_frame_after "$t0")
    [ -n "$frame" ] && break
    sleep 0.05
  done
  [ -n "$frame" ] || fail "no overlay"
  times+=("$(( (frame - t0) / 1000 ))")
  sleep 0.5
  gn_keys Escape
  wait_for 10 gn_main_window_shown || fail "no main window after Esc"
  sleep 1
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
printf '%-52s %7s ms  (%s)\n' "GNOME $size: Ctrl+N until the overlay shows" "$median" "${times[*]}"
printf '%-52s %7s ms\n' "GNOME $size: the portal's screenshot alone" "$portal"
printf '%-52s %s\n' "GNOME $size: traced steps, median ms" "$(traced_steps "$WORK/velquin.log")"
printf '%-52s %s\n' "GNOME $size: the portal alone, traced" "$(traced_steps "$WORK/portal.log")"
