#!/usr/bin/env bash
# A program's window under openbox: asked for over the bus, the window under the
# pointer is taken with its frame, pixel for pixel as the screen showed it; the
# mode drop-down keeps its own mode.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

show_test_pattern
xmessage -name other -geometry 300x90+150+20 "another program" > /dev/null 2>&1 &
other=$!
trap 'kill $other 2>/dev/null; cleanup_test' EXIT
wait_for 10 bash -c '[ -n "$(xdotool search --onlyvisible --classname other 2>/dev/null)" ]' || fail "no other program's window"
id=$(xdotool search --onlyvisible --classname other | head -1)
start_velquin
wait_main_window > /dev/null
sleep 0.5
# Its frame: the client's place on the screen and the window manager's extents round it.
eval "$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print "cx=" $NF} /Absolute upper-left Y/ {print "cy=" $NF}
  /Width:/ {print "cw=" $NF} /Height:/ {print "ch=" $NF}')"
read -r el er et eb < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
fx=$((cx - el)) fy=$((cy - et)) fw=$((cw + el + er)) fh=$((ch + et + eb))
[ "$fw" -gt "$cw" ] || fail "openbox gave the window no frame ($el $er $et $eb)"
import -window root "$WORK/before.png"

velquin_action new-capture-program ||
  fail "the bus refused new-capture-program"
wait_for 10 overlay_shown || fail "no overlay for a program's window"
sleep 0.3
xdotool mousemove $((cx + 20)) $((cy + 20))
sleep 0.2
xdotool click 1
wait_for 10 main_window_shown || fail "no snip of the window"
sleep 0.5
copy_snip_to "$WORK/window.png"
snip_is_window "$WORK/window.png" "$WORK/before.png" "$fw" "$fh" "$el" "$et" "$cw" "$ch" "$cx" "$cy"
echo "PASS"
