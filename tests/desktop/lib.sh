# Helpers for the real desktop tests. Each test script re-runs itself inside a
# private X session (scripts/xsession) and drives the real program with xdotool.
set -u

SOURCE=${VELQUIN_SOURCE:?}
BIN=${VELQUIN_BIN:?}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/velquin-test.XXXXXX")
VELQUIN_PID=""

# Runs this script anew through a command (a session, a namespace): the folder made
# for this run goes first, as the new run makes its own.
reenter() {
  trap - EXIT
  rm -rf "$WORK"
  exec "$@"
}

# Re-enter this script in a mount namespace of its own, for mounts that must not
# outlive it. Its mounts are made private; where "/" is no mount point (a chroot,
# some containers) that cannot be asked for, and the namespace keeps the propagation
# it was given: the test unmounts what it mounted on its way out in any case.
in_own_mounts() {
  [ -n "${VELQUIN_OWN_MOUNTS:-}" ] && return
  needs_root "a mount namespace of its own"
  export VELQUIN_OWN_MOUNTS=1
  source "$SOURCE/scripts/lib/propagation.sh"
  reenter unshare --mount --propagation "$(mount_propagation)" -- bash "$0" "$@"
}

# Re-enter this script inside its own X session of the given size.
in_xsession() {
  local size=$1
  shift
  case $size in *+*) needs_root "a layout of monitors: a real Xorg in namespaces of its own" ;; esac
  if [ -z "${VELQUIN_IN_X:-}" ]; then
    VELQUIN_IN_X=1 reenter "$SOURCE/scripts/xsession" "$size" -- bash "$0" "$@"
  fi
}

# Re-enter this script inside a private Wayland desktop, run there as an
# unprivileged user: scripts/SESSION, with FLAG set inside.
#   in_desktop_session SESSION FLAG SIZE ARGS...
in_desktop_session() {
  local session=$1 flag=$2 size=$3
  shift 3
  if [ -z "${!flag:-}" ]; then
    needs_root "a desktop in namespaces of its own, run as the user nobody"
    export "$flag=1"
    reenter "$SOURCE/scripts/$session" "$size" -- env "$flag=1" VELQUIN_SOURCE="$SOURCE" VELQUIN_BIN="$BIN" \
      VELQUIN_GNOME_REMOTE="${VELQUIN_GNOME_REMOTE:-}" VELQUIN_KDE_REMOTE="${VELQUIN_KDE_REMOTE:-}" bash "$0" "$@"
  fi
}
in_wayland_session() { in_desktop_session wayland-session VELQUIN_IN_WL "$@"; }

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/velquin.log" ] && { echo "--- program output:" >&2; tail -n 40 "$WORK/velquin.log" >&2; }
  if [ -n "${VELQUIN_IN_GN:-}" ]; then
    # The shell's own screenshot, when the helper that asks for it is running.
    { [ -p "$WORK/remote.in" ] && gn_remote shot "$WORK/fail.png" && cp "$WORK/fail.png" "${VELQUIN_KEEP:?}/" &&
      echo "screenshot: $VELQUIN_KEEP/fail.png" >&2; } 2>/dev/null
  elif [ -n "${VELQUIN_IN_KDE:-}" ]; then
    { [ -p "$WORK/remote.in" ] && kd_remote shot "$WORK/fail.png" && cp "$WORK/fail.png" "${VELQUIN_KEEP:?}/" &&
      echo "screenshot: $VELQUIN_KEEP/fail.png" >&2; } 2>/dev/null
  elif [ -n "${WAYLAND_DISPLAY:-}" ]; then
    # The session's /tmp goes with it: the screenshot goes to the folder it keeps.
    grim "$WORK/fail.png" 2>/dev/null && cp "$WORK/fail.png" "${VELQUIN_KEEP:?}/" &&
      echo "screenshot: $VELQUIN_KEEP/fail.png" >&2
  elif [ -n "${VELQUIN_KEEP:-}" ]; then
    # The same for an X session in namespaces of its own.
    import -window root "$WORK/fail.png" 2>/dev/null && cp "$WORK/fail.png" "$VELQUIN_KEEP/" &&
      echo "screenshot: $VELQUIN_KEEP/fail.png" >&2
  else
    import -window root "$WORK/fail.png" 2>/dev/null && echo "screenshot: $WORK/fail.png" >&2
  fi
  exit 1
}

# Asks the running program over the bus for an action with no parameter, as a menu
# entry's action does.
velquin_action() {
  gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
    --method org.freedesktop.Application.ActivateAction "$1" '[]' '{}' > /dev/null
}

# A snip of a program's window: its frame's size, and its inside pixel for pixel the
# screen's before the capture (a frame's own colours change with the focus).
#   snip_is_window SNIP BEFORE W H INSIDE_X INSIDE_Y INSIDE_W INSIDE_H SCREEN_X SCREEN_Y
# (the inside's place in the snip, and on the screen).
snip_is_window() {
  local snip=$1 before=$2 w=$3 h=$4 ix=$5 iy=$6 iw=$7 ih=$8 sx=$9 sy=${10}
  [ "$(identify -format %wx%h "$snip")" = "${w}x$h" ] ||
    fail "took $(identify -format %wx%h "$snip"), not the window's frame ${w}x$h"
  convert "$snip" -crop "${iw}x$ih+$ix+$iy" +repage "$WORK/inside.png"
  convert "$before" -crop "${iw}x$ih+$sx+$sy" +repage "$WORK/want_inside.png"
  [ "$(pixel_difference "$WORK/inside.png" "$WORK/want_inside.png")" = 0 ] || fail "the window's pixels differ from the screen's"
}

# Ends the test as skipped (ctest's SKIP_RETURN_CODE), saying why.
skip() {
  echo "SKIP: $*"
  exit 77
}

# Namespaces, mounts and a second user are root's: anyone else skips the test.
needs_root() {
  [ "$(id -u)" -eq 0 ] || skip "needs root ($1); README, \"Tests that need root\""
}

cleanup_test() {
  [ -n "$VELQUIN_PID" ] && kill "$VELQUIN_PID" 2>/dev/null
  [ -n "${PRIVATE_BUS_PID:-}" ] && kill "$PRIVATE_BUS_PID" 2>/dev/null
  # Keep the screenshot of a failure for a look; everything else goes.
  [ -f "$WORK/fail.png" ] || rm -rf "$WORK"
}
trap cleanup_test EXIT

# Waits until a command succeeds: wait_for SECONDS command... SECONDS is how long it
# takes on a quiet machine; a loaded one may take far longer, so the limit is never
# under VELQUIN_WAIT_FLOOR (60 s) and a slow machine is slower, not red.
wait_for() {
  local seconds=$1
  shift
  [ "$seconds" -lt "${VELQUIN_WAIT_FLOOR:-60}" ] && seconds=${VELQUIN_WAIT_FLOOR:-60}
  local deadline=$((SECONDS + seconds))
  while ! "$@" > /dev/null 2>&1; do
    [ $SECONDS -ge $deadline ] && return 1
    sleep 0.1
  done
}

# Starts the program (or another binary given as $1, with its arguments) with its
# output logged.
start_velquin() {
  local bin=${1:-$BIN}
  [ $# -gt 0 ] && shift
  "$bin" "$@" > "$WORK/velquin.log" 2>&1 &
  VELQUIN_PID=$!
}

# A copy of the program another user may run: the checkout may lie where only its
# owner can enter (root's home folder, mode 700). Prints its path, in a folder of
# the test's own that everybody can read.
program_for_others() {
  chmod 755 "$WORK"
  mkdir -p "$WORK/for-others"
  cp "$BIN" "$WORK/for-others/velquin"
  chmod 755 "$WORK/for-others" "$WORK/for-others/velquin"
  echo "$WORK/for-others/velquin"
}

# Visible top-level windows of the program, as "id x y w h" lines.
# A window may go between the search and the question: then it is left out.
# xdotool search with its arguments, one id a line. xdotool's search ends at the
# first X error, having found nothing, when a window goes away while it looks (the
# splash closing, the tray icon's tooltip fading, a box closing): then it looks
# again. Fails, as xdotool does, when nothing is found.
window_search() {
  local answer _ empty=0
  # On a loaded machine a search is slow and windows keep going meanwhile: a few
  # searches in a row may end at an error (1 in 300 gave five) before one does not,
  # and now and then one finds nothing without a word (1 in 31 runs): an empty
  # answer is asked again twice before it counts.
  for _ in $(seq 20); do
    answer=$(xdotool search "$@" 2>&1)
    [[ $answer == *"X Error"* ]] && continue
    grep -qE '^[0-9]+$' <<< "$answer" && break
    empty=$((empty + 1))
    [ "$empty" -ge 3 ] && break
  done
  grep -E '^[0-9]+$' <<< "$answer"
}

# The program's visible windows' ids.
velquin_window_ids() { window_search --onlyvisible --classname velquin; }

velquin_windows() {
  local id X Y WIDTH HEIGHT SCREEN
  for id in $(velquin_window_ids); do
    X='' Y='' WIDTH='' HEIGHT=''
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)" || continue
    [ -n "$WIDTH" ] && echo "$id $X $Y $WIDTH $HEIGHT"
  done
}

# The main window's geometry into X, Y, WIDTH and HEIGHT; a clear failure when it
# is not shown.
main_window_geometry() {
  local id
  id=$(main_window)
  [ -n "$id" ] || fail "the main window is not shown (${1:-looking for it})"
  X='' Y='' WIDTH='' HEIGHT=''
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null)"
  [ -n "$WIDTH" ] || fail "the main window went away (${1:-looking for it})"
}

# A window's type as the window manager sees it: NORMAL for the main window, UTILITY
# for the overlay (a tool window), SPLASH, ... (the first standard one Qt lists).
window_type() {
  xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | tr ',' '\n' |
    sed -n 's/^.*[= ]_NET_WM_WINDOW_TYPE_\([A-Z]*\)$/\1/p' | head -n1
}

# The main window: the program's visible normal window at least 552 pixels wide.
main_window() {
  local id x y w h
  while read -r id x y w h; do
    [ "$w" -ge 552 ] && [ "$(window_type "$id")" = NORMAL ] && { echo "$id"; return; }
  done < <(velquin_windows)
}
main_window_shown() { [ -n "$(main_window)" ]; }
main_window_hidden() { [ -z "$(main_window)" ]; }

screen_width() { xdpyinfo 2>/dev/null | awk '/dimensions:/ {split($2, a, "x"); print a[1]; exit}'; }
screen_height() { xdpyinfo 2>/dev/null | awk '/dimensions:/ {split($2, a, "x"); print a[2]; exit}'; }

# The overlay: a visible tool window of the program covering the whole screen at (0, 0).
overlay_window() {
  local id x y w h sw sh
  sw=$(screen_width) sh=$(screen_height)
  while read -r id x y w h; do
    [ "$x" = 0 ] && [ "$y" = 0 ] && [ "$w" = "$sw" ] && [ "$h" = "$sh" ] &&
      [ "$(window_type "$id")" = UTILITY ] && { echo "$id"; return; }
  done < <(velquin_windows)
}
overlay_shown() { [ -n "$(overlay_window)" ]; }
overlay_gone() { [ -z "$(overlay_window)" ]; }

geometry_of() { xdotool getwindowgeometry --shell "$1" | tr '\n' ' '; }

# Waits for the splash to pass and the main window to show; prints its id.
wait_main_window() {
  wait_for 20 main_window_shown || fail "the main window never showed"
  sleep 0.3
  main_window
}

focus_main() {
  local id
  id=$(main_window)
  [ -n "$id" ] || return 1
  xdotool windowactivate --sync "$id" 2>/dev/null || xdotool windowfocus --sync "$id"
  sleep 0.2
}

# Screen pixel colour as #RRGGBB.
pixel_at() {
  import -window root "$WORK/shot.png" 2>/dev/null
  convert "$WORK/shot.png" -format "%[hex:p{$1,$2}]" info: 2>/dev/null | cut -c1-6 | tr 'A-F' 'a-f' | sed 's/^/#/'
}

# A picture whose every pixel is different, shown as the root window's background.
show_test_pattern() {
  local w h
  w=$(screen_width)
  h=$(screen_height)
  python3 - "$w" "$h" "$WORK/pattern.ppm" <<'PY'
import sys
w, h, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
with open(path, "wb") as f:
    f.write(b"P6 %d %d 255\n" % (w, h))
    xs = bytes(x & 255 for x in range(w))
    for y in range(h):
        row = bytearray(w * 3)
        row[0::3] = xs
        row[1::3] = bytes([y & 255]) * w
        row[2::3] = bytes((((x >> 8) << 4) | (y >> 8)) & 255 for x in range(w))
        f.write(row)
PY
  convert "$WORK/pattern.ppm" "$WORK/pattern.png"
  display -window root "$WORK/pattern.png"
}

# Number of differing pixels between two images (0 = identical).
# How many pixels of A and B differ (by more than FUZZ, e.g. "1%", if given).
pixel_difference() {
  compare -metric AE ${3:+-fuzz "$3"} "$1" "$2" null: 2>&1 | awk '{print int($1)}'
}

# Clipboard image to a PNG file.
clipboard_png() {
  xclip -selection clipboard -t image/png -o > "$1" 2>/dev/null && head -c 4 "$1" | grep -q PNG
}

# A left drag with the real pointer, in small steps.
drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 steps=${5:-8} i
  xdotool mousemove "$x1" "$y1"
  sleep 0.1
  xdotool mousedown 1
  for i in $(seq 1 "$steps"); do
    xdotool mousemove $((x1 + (x2 - x1) * i / steps)) $((y1 + (y2 - y1) * i / steps))
    sleep 0.03
  done
  sleep 0.1
  xdotool mouseup 1
}

# The tray icon's centre on screen, "x y".
tray_icon_centre() {
  xwininfo -root -tree 2>/dev/null | awk '/"velquin"/ && /22x22/ {
      n = split($0, f, " "); for (i = 1; i <= n; i++) if (f[i] ~ /^\+-?[0-9]+\+-?[0-9]+$/) pos = f[i]
    } END { if (pos != "") { split(pos, p, "+"); print p[2] + 11, p[3] + 11 } }'
}

window_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null; }
is_hidden() { window_state "$1" | grep -q _NET_WM_STATE_HIDDEN; }

# Screen row of the middle of the title bar, found by its navy gradient in column x.
title_bar_row() {
  local x=${1:-300}
  import -window root "$WORK/shot.png" 2>/dev/null
  convert "$WORK/shot.png" -crop "1x$(screen_height)+$x+0" +repage txt:- 2>/dev/null |
    awk -F'[(,)]' 'NR > 1 && $3 >= 18 && $3 <= 22 && $4 >= 38 && $4 <= 42 && $5 >= 78 && $5 <= 82 {
      print int($2) + 17; exit }'
}

# Window size the first snip should give: the growth rule on the work area.
expected_growth() {
  local snip_w=$1 snip_h=$2 area
  area=$(xprop -root _NET_WORKAREA 2>/dev/null | sed 's/.*= //' | tr -d ' ')
  python3 - "$snip_w" "$snip_h" "${area:-0,0,$(screen_width),$(screen_height)}" <<'PY'
import math, sys
pw, ph = float(sys.argv[1]), float(sys.argv[2])
_, _, aw, ah = (int(v) for v in sys.argv[3].split(",")[:4])
mw, mh = math.trunc(aw * 0.7), math.trunc(ah * 0.7)
s = min(mw / max(pw, 1), mh / max(ph, 1), 1.0)
w, h = math.trunc(pw * s) + 4, math.trunc(ph * s) + 82
# 787: the toolbar row's fixed-size controls side by side, the window's least width.
print(max(w, 552, 787), max(max(h, 230), 368))
PY
}

# Ctrl+C in the main window, then the clipboard's image into a file.
copy_snip_to() {
  # Take the clipboard away first, so an earlier image cannot pass for this one.
  printf 'none' | xclip -selection clipboard -i 2>/dev/null
  focus_main
  xdotool key ctrl+c
  wait_for 5 clipboard_png "$1" || fail "nothing on the clipboard"
}

start_capture_with_ctrl_n() {
  focus_main
  xdotool key ctrl+n
  wait_for 10 overlay_shown || fail "the overlay did not cover the screen at (0, 0)"
  sleep 0.3
}

# Picks an item of a drop-down of the main window by keyboard; x is the box's
# offset in the window, index the item's position relative to the current one.
choose_in_dropdown() {
  local x=$1 steps=$2 key=Down X Y WIDTH HEIGHT SCREEN
  main_window_geometry "opening a drop-down"
  xdotool mousemove $((X + x)) $((Y + TOOLBAR_ROW)) click 1
  popup_shown() { velquin_windows | awk '$4 >= 100 && $4 < 400 && $5 > 50 {f = 1} END {exit !f}'; }
  wait_for 5 popup_shown || fail "the drop-down list did not open"
  sleep 0.2
  [ "$steps" -lt 0 ] && { key=Up; steps=$((-steps)); }
  local i
  for i in $(seq 1 "$steps"); do xdotool key "$key"; sleep 0.1; done
  xdotool key Return
}

# ---- the main window's layout ------------------------------------------------
# Where each control sits, in logical pixels from the window's top-left corner: the
# title bar is 37 high, the toolbar row 39 below it; the output buttons are 37 wide
# at 2-px spacing inside a 7-px margin, held against the right end.
TITLE_ROW=18
TOOLBAR_ROW=56
declare -A CONTROL_X=(
  [close]=20 [minimise]=43 [maximise]=66 [about]=97
  [new]=27 [pen]=353 [highlighter]=390 [eraser]=427 [undo]=491 [clear]=528
  [colour]=458 [shapes]=568 [cover]=605
)
OUTPUTS=(print mail save copy)   # counted from the right end

# Screen position "x y" of a named control of the main window, at any QT_SCALE_FACTOR.
control_at() {
  local name=$1 s=${QT_SCALE_FACTOR:-1} i x y=$TOOLBAR_ROW X Y WIDTH HEIGHT SCREEN
  main_window_geometry "looking for its $name control"
  case $name in
    close|minimise|maximise|about) x=${CONTROL_X[$name]}; y=$TITLE_ROW ;;
    print|mail|save|copy)
      for i in "${!OUTPUTS[@]}"; do [ "${OUTPUTS[$i]}" = "$name" ] && break; done
      x=$((WIDTH / s - 7 - 18 - i * 39)) ;;
    *) x=${CONTROL_X[$name]:?unknown control $name} ;;
  esac
  echo $((X + x * s)) $((Y + y * s))
}

# Where an image pixel of a snip of snip_w x snip_h lands on screen: the canvas's
# fit below the 77-px bars, at any QT_SCALE_FACTOR; prints "x y".
image_to_screen() {  # snip_w snip_h image_x image_y
  local X Y WIDTH HEIGHT SCREEN
  main_window_geometry "mapping a snip's pixel"
  python3 - "$X" "$Y" "$WIDTH" "$HEIGHT" "${QT_SCALE_FACTOR:-1}" "$@" <<'PY'
import sys
X, Y, W, H, s, pw, ph, ix, iy = (float(v) for v in sys.argv[1:])
cw, ch = int(W / s), int(H / s) - 77          # canvas, logical pixels
f = min(cw / pw, ch / ph)
sw, sh = int(pw * f), int(ph * f)
rx, ry = (cw - sw) // 2, (ch - sh) // 2
print(int(X + s * (rx + (ix + 0.5) * f)), int(Y + s * (77 + ry + (iy + 0.5) * f)))
PY
}

# A stand-in screenshot portal, started by a private session bus as a desktop's is,
# that answers with the control lines given (code=, picture=, delay_ms=); the
# program runs as an X11 client of a Wayland session, asking it. PORTAL is its folder.
start_fake_portal() {
  PORTAL="$WORK/portal"
  mkdir -p "$PORTAL" "$WORK/services"
  cat > "$WORK/services/org.freedesktop.portal.Desktop.service" <<SERVICE
[D-BUS Service]
Name=org.freedesktop.portal.Desktop
Exec=${VELQUIN_FAKE_SCREENSHOT:?} $PORTAL/control
SERVICE
  start_private_bus "$WORK/services"
  # The bus started the portal, not this script: end it by its own process id.
  trap 'end_bus_name org.freedesktop.portal.Desktop; cleanup_test' EXIT
  printf '%s\n' "$@" > "$PORTAL/control"
  export XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=xcb
}

# A portal that never answers: the desktop keeps its question open for good.
start_silent_portal() {
  start_fake_portal code=0 "picture=$WORK/portal/picture.png" delay_ms=100000000
}

# Clicks a named control of the main window.
click_control() {
  local x y
  read -r x y < <(control_at "$1")
  [ -n "$x" ] || fail "no control $1 to click: the main window is not shown"
  xdotool mousemove "$x" "$y" click 1
  sleep 0.2
}

# Ctrl+N, a rectangle dragged from (x1, y1) to (x2, y2), and the window back with it.
snip_rectangle() {
  start_capture_with_ctrl_n
  drag "$@"
  wait_for 10 main_window_shown || fail "no snip"
  sleep 0.5
}

# The mark-up tests' snip: 400 x 300 of the test pattern, from 100,100 of the screen.
snip_for_markup() {
  show_test_pattern
  start_velquin
  wait_main_window > /dev/null
  snip_rectangle 100 100 500 400 10
}
markup_to_screen() { image_to_screen 400 300 "$@"; }
# Pixel X,Y of FILE as rrggbb; the test pattern's under pixel X,Y of that snip.
snip_pixel() { convert "$1" -format "%[hex:p{$2,$3}]" info: | cut -c1-6 | tr 'A-F' 'a-f'; }
markup_pattern_pixel() {
  convert "$WORK/pattern.png" -format "%[hex:p{$((100 + $1)),$((100 + $2))}]" info: | cut -c1-6 | tr 'A-F' 'a-f'
}

# An xdg-open on PATH that logs each call to $WORK/opener.log: one argument a line,
# then "--". Programs started after this find it first.
fake_opener() {
  mkdir -p "$WORK/bin"
  cat > "$WORK/bin/xdg-open" <<SH
#!/bin/sh
for arg in "\$@"; do printf '%s\n' "\$arg"; done >> "$WORK/opener.log"
echo "--" >> "$WORK/opener.log"
SH
  chmod +x "$WORK/bin/xdg-open"
  export PATH="$WORK/bin:$PATH"
}
opener_calls() {
  if [ -f "$WORK/opener.log" ]; then grep -c -- '^--$' "$WORK/opener.log"; else echo 0; fi
}
# For wait_for, which runs its command anew each time: "$(...)" in its arguments
# would be read once, before the wait.
opener_calls_are() { [ "$(opener_calls)" = "$1" ]; }

# Ctrl+S in the main window and a path typed into the real save dialog.
save_as() {
  focus_main
  xdotool key ctrl+s
  wait_active_titled "Guardar recorte"
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  sleep 0.3
  xdotool key Return
  # On a busy machine the name's completion list may open late and take that
  # Return: while the dialog stays alone on screen, press it again. A question
  # coming slowly is waited for, since an early second Return would answer it.
  local _
  for _ in 1 2 3 4 5; do
    VELQUIN_WAIT_FLOOR=3 wait_for 3 save_dialog_not_alone && break
    xdotool key Return
  done
}
save_dialogs() { window_search --onlyvisible --name '^Guardar recorte$' | wc -l; }
# Saved, or a question on top of the dialog.
save_dialog_not_alone() { [ "$(save_dialogs)" != 1 ]; }

# Waits until the program's process has ended; its exit status in EXIT_STATUS.
wait_velquin_gone() {
  wait_for "${1:-10}" bash -c "! kill -0 $VELQUIN_PID 2>/dev/null" || return 1
  wait "$VELQUIN_PID" 2>/dev/null
  EXIT_STATUS=$?
  VELQUIN_PID=""
}

# A session bus of the test's own at $WORK/bus, for a desktop that differs from the
# session's (services it can start: the folder $1, or none); exported for what follows.
start_private_bus() {
  local services=${1:+<servicedir>$1</servicedir>}
  cat > "$WORK/bus.conf" <<XML
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$WORK/bus</listen>
  $services
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
XML
  dbus-daemon --config-file="$WORK/bus.conf" --nofork --nopidfile > "$WORK/bus.log" 2>&1 &
  PRIVATE_BUS_PID=$!
  wait_for 5 test -S "$WORK/bus" || fail "the test's own bus did not start"
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus"
}

# The process id of the program that owns a name on the session bus: a program the
# bus started is ended by it, never by a name pattern.
bus_name_pid() {
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID "$1" 2>/dev/null |
    sed -n 's/.*uint32 \([0-9]*\).*/\1/p'
}
end_bus_name() {
  local pid
  pid=$(bus_name_pid "$1")
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
}

# A free-form outline drawn with the real pointer through "x,y" points, on the overlay.
draw_outline() {
  local p
  xdotool mousemove "${1%,*}" "${1#*,}"
  sleep 0.1
  xdotool mousedown 1
  for p in "${@:2}"; do
    xdotool mousemove "${p%,*}" "${p#*,}"
    sleep 0.05
  done
  xdotool mouseup 1
}

# The clipboard keeper of this session (its argument lies in our runtime directory).
# ("[v]" keeps pgrep from finding a shell whose own command line holds the pattern.)
keeper_running() { pgrep -f "[v]elquin-clipboard $XDG_RUNTIME_DIR" > /dev/null; }
keeper_gone() { ! keeper_running; }

# The tray icon's menu: a pop-up menu window of the program (a balloon beside the
# icon is the same size, but a tooltip).
tray_menu_shown() {
  local id
  for id in $(velquin_window_ids); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_POPUP_MENU && return 0
  done
  return 1
}
# Opens the menu with a right click, as a user would: onto the icon, then the click.
# A click that opens nothing is reported, with what was on the screen, and made once
# more: a user clicks again too; a menu that never opens fails.
tray_menu_keys() {
  local tx ty
  read -r tx ty < <(tray_icon_centre)
  [ -n "$tx" ] || fail "no tray icon"
  xdotool mousemove "$((tx - 6))" "$ty" sleep 0.1 mousemove "$tx" "$ty" sleep 0.1 click 3
  if ! VELQUIN_WAIT_FLOOR=10 wait_for 10 tray_menu_shown; then
    echo "note: a right click on the tray icon at $tx,$ty opened no menu; clicking again" >&2
    xdotool getmouselocation >&2
    velquin_windows >&2
    import -window root "$WORK/no-menu.png" 2>/dev/null && echo "screenshot: $WORK/no-menu.png" >&2
    xdotool mousemove "$tx" "$ty" click 3
    wait_for 5 tray_menu_shown || fail "the tray menu did not open"
  fi
  sleep 0.2
  xdotool key "$@"
}

# Waits for a window with this exact title to show and hold the keyboard focus.
wait_active_titled() {
  local title=$1 id
  titled_id() { window_search --onlyvisible --name "^$title\$" | head -n1; }
  titled() { [ -n "$(titled_id)" ]; }
  wait_for 20 titled || fail "no \"$title\" window"
  id=$(titled_id)
  active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$id" ]; }
  wait_for 5 active || xdotool windowactivate --sync "$id" 2>/dev/null
  sleep 0.3
}

# One channel (r, g, b or a) of an image pixel, 0 to 255: channel_at FILE X Y CHANNEL
channel_at() { convert "$1" -format "%[fx:int(255*p{$2,$3}.$4)]" info:; }

# The Wayland desktops' helpers: sway, GNOME and KDE Plasma.
source "$(dirname "${BASH_SOURCE[0]}")/lib_wayland.sh"

# Screen position "x y" of a control of the style band, which floats at the canvas's
# top left corner: the band's sections in their order (width size fill colour, as
# the tool shows them), then the section and the control's index in it (colour 8 is
# "Otro color…").
style_control_at() {  # "width fill colour" colour 1
  local X Y WIDTH HEIGHT SCREEN
  main_window_geometry "looking for the style band"
  python3 - "$X" "$Y" "${QT_SCALE_FACTOR:-1}" "$1" "$2" "$3" <<'PY'
import sys
X, Y, s = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
sections, want, index = sys.argv[4].split(), sys.argv[5], int(sys.argv[6])
counts = {"width": 3, "size": 4, "fill": 3, "colour": 9}
x = 140                       # past the band's subject
for name in sections:
    if name == want:
        x += index * 27 + 12
        break
    x += counts[name] * 27 + 8
print(int(X + s * (8 + x)), int(Y + s * (77 + 6 + 16)))
PY
}
click_style() {  # the pointer over the band's pill opens it first
  local x y X Y WIDTH HEIGHT SCREEN s=${QT_SCALE_FACTOR:-1}
  main_window_geometry "opening the style band"
  xdotool mousemove "$(python3 -c "print(int($X + $s * 24))")" "$(python3 -c "print(int($Y + $s * 99))")"
  sleep 0.3
  read -r x y < <(style_control_at "$@")
  xdotool mousemove "$x" "$y" click 1
  sleep 0.3
}
