#!/usr/bin/env bash
# Several outputs at their own scales, fractional ones too, on a headless sway
# desktop: Ctrl+N dims each output's own picture on it; Esc closes every overlay; a
# whole-screen snip is the main window's output, in that output's own pixels, with
# the window on the first output and then on the last. (The headless desktop has no
# pointer to drag with: the selections on each screen are proven on X11.)
# What each output shows is read back from it (sway smooths a picture it draws at a
# fractional scale), and that is what the snips must be. A native client copies
# each output itself, at its own pixels: every snip is exact, and so is every
# overlay at a whole scale; one at a fractional scale is drawn at the next whole
# scale and reduced by the compositor (Qt 5 knows whole scales only), so there only
# the edges of the pictures' 16-pixel blocks may differ. Through the portal
# (PLATFORM "portal": a native client told to use it, or an X11 client), which gives
# one picture of all outputs at the highest scale, only an output with that scale
# is exact; one of a lower scale is drawn larger in the picture and smoothed.
# As an X11 client (xcb), whose full-screen windows sway would pile on one output,
# the program keeps to one overlay, on the output its window was on (the first).
# CHANGES, if given, are sway output commands separated by "," (as "HEADLESS-1 scale
# 1.5"), made as a user does in the display settings: once the desktop runs, before
# the program starts, or with WHEN "running", after a first capture of the layout
# as it was.
#   monitors_wayland.sh "LAYOUT" [wayland|portal|xcb] ["CHANGES" [before|running]]
#   (LAYOUT: see scripts/wayland-session)
source "$(dirname "$0")/lib.sh"
in_wayland_session "${1:?a layout of outputs}" "$@"

read -r -a OUTPUTS <<< "$VELQUIN_WL_OUTPUTS"
PLATFORM=${2:-wayland}
SOURCE=screencopy
case $PLATFORM in
  portal) PLATFORM=wayland SOURCE=portal; export VELQUIN_SCREEN_SOURCE=portal ;;
  xcb) SOURCE=portal ;;
esac
# The main window, as sway's commands name it.
WINDOW='[app_id="velquin"]'
[ "$PLATFORM" = xcb ] && WINDOW='[class="(?i)velquin"]'

export QT_QPA_PLATFORM=$PLATFORM
make_changes() {
  local change changes
  IFS=',' read -r -a changes <<< "${1:-}"
  for change in "${changes[@]}"; do
    # shellcheck disable=SC2086  # the words of a sway command
    swaymsg output $change > /dev/null || fail "swaymsg could not make the change: $change"
  done
}
# Each output's device size and scale, as sway reports them.
declare -A SIZE SCALE
read_layout() {
  local name w h s
  while read -r name w h s; do
    SIZE[$name]=${w}x$h SCALE[$name]=$s
  done < <(swaymsg -t get_outputs | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    w, h = o["current_mode"]["width"], o["current_mode"]["height"]
    if o["transform"].endswith(("90", "270")):
        w, h = h, w  # a turned output shows its mode on its side
    print(o["name"], w, h, o["scale"])')
  TOP_SCALE=$(printf '%s\n' "${SCALE[@]}" | sort -g | tail -n1)
}
read_layout
# Qt 6.5 and later draw a window at a fractional scale themselves (the fractional
# scale protocol), where Qt 5 draws it at the next whole one: then an overlay there
# shows the output's pixels one to one as well.
FRACTIONAL_EXACT=no
qt_core=$(ldd "$BIN" 2> /dev/null | awk '/libQt6Core/ {print $3}')
if [ -n "$qt_core" ]; then
  qt_minor=$(readlink -f "$qt_core" | sed -n 's/.*\.so\.6\.\([0-9]*\).*/\1/p')
  [ "${qt_minor:-0}" -ge 5 ] && FRACTIONAL_EXACT=yes
fi
# Whether output NAME's pixels come through exact in a snip, and in an overlay
# (WHAT=overlay) if its scale is whole too (or Qt draws fractional scales itself):
# every output's, copied; through the portal, an output with the picture's scale.
exact_on() {
  [ "$SOURCE" = screencopy ] || [ "${SCALE[$1]}" = "$TOP_SCALE" ] || return 1
  [ "${2:-snip}" = snip ] || [[ ${SCALE[$1]} =~ ^[0-9]+(\.0)?$ ]] ||
    { [ "$FRACTIONAL_EXACT" = yes ] && [ "$SOURCE" = screencopy ]; }
}
# Whether picture GOT is picture WANT: the same size, and the same pixels (within
# rounding), but for block edges where the pictures were resampled (EXACT=no).
looks_like() {  # looks_like GOT WANT EXACT
  [ "$(identify -format %wx%h "$1")" = "$(identify -format %wx%h "$2")" ] || return 1
  local differing w h
  differing=$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1 | awk '{printf "%d", $1}')
  read -r w h < <(identify -format '%w %h' "$2")
  if [ "$3" = yes ]; then
    [ "$differing" = 0 ]
  else
    [ "$differing" -le $((w * h * 30 / 100)) ]
  fi
}
output_is() {
  local exact=no
  exact_on "$1" overlay && exact=yes
  grim -o "$1" "$WORK/out-$1.png" 2> /dev/null && looks_like "$WORK/out-$1.png" "$2" "$exact"
}
# Whether output NAME shows picture FILE, smoothed or not: a mean error under 5 %.
output_shows() {
  grim -o "$1" "$WORK/out-$1.png" 2> /dev/null &&
    compare -metric MAE "$WORK/out-$1.png" "$2" null: 2>&1 | awk -F'[()]' '{exit !($2 < 0.05)}'
}
# The outputs that show an overlay: every one, but for an X11 client.
OVERLAID=("${OUTPUTS[@]}")
[ "$PLATFORM" = xcb ] && OVERLAID=("${OUTPUTS[0]}")
every_output_dimmed() {
  local o
  for o in "${OVERLAID[@]}"; do output_is "$o" "$WORK/$o-dimmed.png" || return 1; done
  for o in "${OUTPUTS[@]:${#OVERLAID[@]}}"; do output_is "$o" "$WORK/$o.png" || return 1; done
}
no_output_dimmed() {
  local o
  for o in "${OUTPUTS[@]}"; do output_is "$o" "$WORK/$o-dimmed.png" && return 1; done
  return 0
}

for o in "${OUTPUTS[@]}"; do
  # Random colours in blocks of 16 device pixels: every block tells where it is.
  read -r w h <<< "${SIZE[$o]/x/ }"
  convert -size "$(((w + 15) / 16))x$(((h + 15) / 16))" xc: +noise Random -depth 8 -scale 1600% \
    -crop "${w}x$h+0+0" +repage "PNG24:$WORK/$o.png"
  swaymsg output "$o" bg "$WORK/$o.png" stretch > /dev/null || fail "swaymsg could not set $o's picture"
  wait_for 10 output_shows "$o" "$WORK/$o.png" || fail "$o does not show its picture"
done
first=${OUTPUTS[0]}

if [ "${4:-before}" = running ]; then
  start_velquin
  wait_for 15 wl_main_window_shown || fail "no main window"
  sleep 0.5
  wl_keys -M ctrl n -m ctrl
  main_hidden() { ! wl_main_window_shown; }
  wait_for 15 main_hidden || fail "Ctrl+N did not start a capture"
  sleep 2
  wl_keys -k Escape
  wait_for 15 wl_main_window_shown || fail "no main window after the first capture"
fi
if [ -n "${3:-}" ]; then
  make_changes "$3"
  sleep 2
  read_layout
fi
if [ -z "$VELQUIN_PID" ]; then
  start_velquin
  wait_for 15 wl_main_window_shown || fail "no main window"
  sleep 0.5
fi
# The pictures as the outputs show them now, with the window out of the way: that
# is the desktop a capture sees. Once a window has covered it, sway draws the
# picture anew, and at a fractional scale its block edges come out smoothed
# otherwise than the first time.
swaymsg "$WINDOW move scratchpad" > /dev/null || fail "swaymsg could not move the window away"
sleep 1
for o in "${OUTPUTS[@]}"; do
  grim -o "$o" "$WORK/$o.png" || fail "grim could not read $o"
  wl_dimmed "$WORK/$o.png" "$WORK/$o-dimmed.png"
done
swaymsg "$WINDOW scratchpad show, focus" > /dev/null || fail "swaymsg could not bring the window back"
wait_for 15 wl_main_window_shown || fail "no main window after it came back"
sleep 0.5

wl_keys -M ctrl n -m ctrl
keep_outputs() { [ -n "${VELQUIN_KEEP:-}" ] && cp "$WORK"/out-*.png "$WORK"/*-dimmed.png "$VELQUIN_KEEP/" 2>/dev/null; }
wait_for 15 every_output_dimmed || { keep_outputs; fail "Ctrl+N did not dim each overlaid output's own picture on it (${OVERLAID[*]})"; }
wl_keys -k Escape
wait_for 10 no_output_dimmed || fail "Esc did not close every overlay"
wait_for 15 wl_main_window_shown || fail "no main window after Esc"
sleep 1

# Whole screen, chosen from the keyboard: the main window's output, in its pixels.
# The main window's rectangle on output NAME, in that output's device pixels.
window_on_output() {
  swaymsg -t get_tree | python3 -c '
import json, sys
name = sys.argv[1]
def walk(node, output):
    if node.get("type") == "output":
        output = node
    app = node.get("app_id") or (node.get("window_properties") or {}).get("class")
    if app and "velquin" in app.lower() and node.get("visible") and output["name"] == name:
        r, o, s = node["rect"], output["rect"], output["scale"]
        print("%d,%d %d,%d" % ((r["x"] - o["x"]) * s, (r["y"] - o["y"]) * s,
                              (r["x"] - o["x"] + r["width"]) * s, (r["y"] - o["y"] + r["height"]) * s))
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child, output)
walk(json.load(sys.stdin), None)' "$1"
}
# Whole screen, chosen from the keyboard: the main window's output, in its own
# pixels. The desktop redraws what the window covered when it leaves, and at a
# fractional scale a redraw may smooth block edges anew: that part is left out.
whole_screen_is() {  # whole_screen_is OUTPUT
  local covered exact=no
  covered=$(window_on_output "$1")
  [ -n "$covered" ] || fail "the main window is not on $1"
  grim -o "$1" "$WORK/before-$1.png" || fail "grim could not read $1"
  # The window comes back where sway wants the keyboard: as a user would, click it.
  wl_full_screen_snip_to "$WORK/full-$1.png" 'swaymsg "$WINDOW focus" > /dev/null'
  exact_on "$1" && exact=yes
  if [ "$PLATFORM" = xcb ]; then
    # Xwayland shows an X11 client each output at its logical size: the snip is the
    # output's picture at scale 1, compared at the output's own size again.
    convert "$WORK/full-$1.png" -scale "${SIZE[$1]}!" "$WORK/full-$1.png"
    exact=no
  fi
  [ "$(identify -format %wx%h "$WORK/full-$1.png")" = "${SIZE[$1]}" ] ||
    fail "the whole-screen snip is $(identify -format %wx%h "$WORK/full-$1.png"), not $1's ${SIZE[$1]} pixels"
  for f in full before; do
    convert "$WORK/$f-$1.png" -fill black -draw "rectangle $covered" "PNG24:$WORK/$f-$1-uncovered.png"
  done
  looks_like "$WORK/full-$1-uncovered.png" "$WORK/before-$1-uncovered.png" "$exact" || {
    cp "$WORK/full-$1.png" "$WORK/before-$1.png" "${VELQUIN_KEEP:?}/" 2>/dev/null
    fail "the whole-screen snip is not $1's picture"
  }
}
whole_screen_is "$first"
[ "$PLATFORM" = xcb ] && { echo "PASS"; exit 0; }

# The window on the last output: the snip follows it. A fresh start, so that the
# window shows no snip until this one comes.
kill "$VELQUIN_PID" && wait "$VELQUIN_PID" 2> /dev/null
start_velquin
wait_for 15 wl_main_window_shown || fail "no main window after a restart"
last=${OUTPUTS[-1]}
# (Moved by sway, it leaves the keyboard behind: as a user would, click it.)
swaymsg "$WINDOW move container to output $last" > /dev/null &&
  swaymsg "$WINDOW focus" > /dev/null || fail "swaymsg could not move the window to $last"
sleep 1
whole_screen_is "$last"
echo "PASS"
