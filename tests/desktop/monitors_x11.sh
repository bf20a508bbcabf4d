#!/usr/bin/env bash
# Several monitors, at their own scales, on a real Xorg (dummy driver): an overlay
# over each monitor showing that monitor's own device pixels; a rectangle snip on
# each that is exact at its scale; a drag past a monitor's edge held at the edge;
# Esc closing every overlay; the window grid and the whole-screen snip of the
# monitor under the pointer; the main window centred on the primary; a monitor
# unplugged during a capture.
#   monitors_x11.sh "LAYOUT"   (see scripts/xsession)
source "$(dirname "$0")/lib.sh"
in_xsession "${1:?a layout of monitors}" "$@"

# The monitors, as arrays: their device rectangles, scales, and which is primary.
MX=() MY=() MW=() MH=() MS=() PRIMARY=0
for monitor in $VELQUIN_MONITORS; do
  [[ $monitor =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)(@([0-9.]+))?(\*)?$ ]] ||
    fail "not a monitor: $monitor"
  [ -n "${BASH_REMATCH[7]}" ] && PRIMARY=${#MX[@]}
  MW+=("${BASH_REMATCH[1]}") MH+=("${BASH_REMATCH[2]}")
  MX+=("${BASH_REMATCH[3]}") MY+=("${BASH_REMATCH[4]}") MS+=("${BASH_REMATCH[6]:-1}")
done

# The program's overlays: tool windows, as "x y w h" lines, sorted.
overlay_rects() {
  local id x y w h
  while read -r id x y w h; do
    [ "$(window_type "$id")" = UTILITY ] && echo "$x $y $w $h"
  done < <(velquin_windows) | sort
}
monitor_rects() {
  local i
  for i in "${!MX[@]}"; do echo "${MX[$i]} ${MY[$i]} ${MW[$i]} ${MH[$i]}"; done | sort
}
overlays_on_every_monitor() { [ "$(overlay_rects)" = "$(monitor_rects)" ]; }
no_overlay() { [ -z "$(overlay_rects)" ]; }

capture_by_bus() {
  gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
    --method org.freedesktop.Application.ActivateAction new-capture "[<'$1'>]" '{}' > /dev/null ||
    fail "the bus did not take a $1 capture"
}
# A capture in mode, asked through the bus with the pointer on monitor m.
start_capture_on() {
  local m=$1 mode=$2
  xdotool mousemove $((MX[m] + MW[m] / 2)) $((MY[m] + MH[m] / 2))
  capture_by_bus "$mode"
  [ "$mode" = fullscreen ] && return
  wait_for 10 overlays_on_every_monitor ||
    fail "the overlays are '$(overlay_rects | tr '\n' ',')', not one on each monitor"
  sleep 0.5
}
# The snip, once the window is back with it, against the pattern's crop.
expect_snip() {
  local what=$1 crop=$2
  wait_for 10 no_overlay || fail "$what: an overlay stayed"
  wait_for 10 main_window_shown || fail "$what: the main window did not come back"
  sleep 0.5
  copy_snip_to "$WORK/snip.png"
  convert "$WORK/pattern.png" -crop "$crop" +repage "$WORK/want.png"
  local got want
  got=$(identify -format %wx%h "$WORK/snip.png") want=$(identify -format %wx%h "$WORK/want.png")
  [ "$got" = "$want" ] || fail "$what: the snip is $got, not $want"
  [ "$(pixel_difference "$WORK/snip.png" "$WORK/want.png")" = 0 ] ||
    fail "$what: the snip's pixels differ from the monitor's"
}

show_test_pattern
start_velquin
wait_main_window > /dev/null
p=$PRIMARY

# Centred on the primary's available area (the work area, in device pixels), to
# within a logical pixel's rounding.
main_window_geometry "after start"
read -r ax ay aw ah < <(xprop -root _NET_WORKAREA | sed 's/.*= //' | tr -d ',' | cut -d' ' -f1-4)
python3 - "$X" "$Y" "$WIDTH" "$HEIGHT" "${MX[p]}" "${MY[p]}" "${MW[p]}" "${MH[p]}" \
  "$ax" "$ay" "$aw" "$ah" "${MS[p]}" <<'PY' || fail "the main window is not centred on the primary monitor"
import sys
x, y, w, h, mx, my, mw, mh, ax, ay, aw, ah = (int(v) for v in sys.argv[1:13])
scale = float(sys.argv[13])
left, top = max(mx, ax), max(my, ay)
right, bottom = min(mx + mw, ax + aw), min(my + mh, ay + ah)
cx, cy = (left + right) / 2, (top + bottom) / 2
off = (x + w / 2 - cx, y + h / 2 - cy)
print("main window centre off by", off, file=sys.stderr)
sys.exit(0 if abs(off[0]) <= 2 * scale and abs(off[1]) <= 2 * scale else 1)
PY

# An overlay on each monitor, showing that monitor's device pixels, dimmed.
start_capture_on "$p" rectangle
import -window root "$WORK/overlays.png"
for m in "${!MX[@]}"; do
  for dx in 0 1; do  # neighbouring device pixels differ in the pattern: not upscaled
    x=$((MX[m] + MW[m] / 2 + dx)) y=$((MY[m] + MH[m] / 2))
    for c in r g b; do
      shown=$(channel_at "$WORK/overlays.png" "$x" "$y" "$c")
      want=$(channel_at "$WORK/pattern.png" "$x" "$y" "$c")
      [ $((shown - want * 155 / 255)) -ge -2 ] && [ $((shown - want * 155 / 255)) -le 2 ] ||
        fail "monitor $m at ($x, $y): channel $c shows $shown, the dimmed screen has $((want * 155 / 255))"
    done
  done
done
xdotool key Escape
wait_for 10 no_overlay || fail "Esc left overlays open: $(overlay_rects | tr '\n' ',')"

# A rectangle on each monitor: exact device pixels at its own scale (odd offsets
# fall between logical pixels on a scaled monitor).
for m in "${!MX[@]}"; do
  start_capture_on "$m" rectangle
  drag $((MX[m] + 101)) $((MY[m] + 101)) $((MX[m] + 401)) $((MY[m] + 301))
  expect_snip "a rectangle on monitor $m" "300x200+$((MX[m] + 101))+$((MY[m] + 101))"
done

# A drag from the first monitor into the next is held at the first one's edge.
if [ ${#MX[@]} -gt 1 ]; then
  start_capture_on 0 rectangle
  drag $((MX[0] + MW[0] - 100)) $((MY[0] + 101)) $((MX[0] + MW[0] + 150)) $((MY[0] + 201)) 12
  expect_snip "a drag past the edge" "100x100+$((MX[0] + MW[0] - 100))+$((MY[0] + 101))"
fi

# The window grid and the whole screen of the last monitor, under the pointer.
m=$((${#MX[@]} - 1))
read -r cw ch < <(python3 -c "import sys; w, h, s = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3]); \
print(round(int(round(w / s)) // 3 * s), round(int(round(h / s)) // 3 * s))" "${MW[m]}" "${MH[m]}" "${MS[m]}")
start_capture_on 0 window
xdotool mousemove $((MX[m] + cw + cw / 2)) $((MY[m] + ch + ch / 2))
sleep 0.3
xdotool mousemove $((MX[m] + cw + cw / 2 + 3)) $((MY[m] + ch + ch / 2 + 3))
sleep 0.3
xdotool click 1
expect_snip "the middle cell of monitor $m" "${cw}x${ch}+$((MX[m] + cw))+$((MY[m] + ch))"

start_capture_on "$m" fullscreen
expect_snip "the whole of monitor $m" "${MW[m]}x${MH[m]}+${MX[m]}+${MY[m]}"

# A monitor's mode changed during a capture ends it too (its picture no longer fits).
start_capture_on 0 rectangle
xrandr --newmode vchanged 64.80 640 688 720 800 480 483 488 510
xrandr --addmode "DUMMY$m" vchanged
xrandr --output "DUMMY$m" --mode vchanged
wait_for 10 no_overlay || fail "the overlays stayed after a monitor's mode changed: $(overlay_rects | tr '\n' ',')"
kill -0 "$VELQUIN_PID" 2> /dev/null || fail "the program ended when a monitor's mode changed"
sleep 1

# A monitor unplugged during a capture ends it; the next capture covers the rest.
MW[m]=640 MH[m]=480
start_capture_on 0 rectangle
xrandr --output "DUMMY$m" --off
wait_for 10 no_overlay || fail "the overlays stayed after a monitor went: $(overlay_rects | tr '\n' ',')"
kill -0 "$VELQUIN_PID" 2> /dev/null || fail "the program ended when a monitor went"
unset "MX[$m]" "MY[$m]" "MW[$m]" "MH[$m]" "MS[$m]"
sleep 1
start_capture_on 0 rectangle
xdotool key Escape
wait_for 10 no_overlay || fail "Esc left overlays open after the monitor went"
echo "PASS"
