#!/usr/bin/env bash
# The screen through a screenshot portal (a stand-in, started by the session bus as a
# desktop's is), as an X11 client of a Wayland session: only the portal is believed,
# only its own granted file is read and removed, nothing else the answer names is
# touched, and the program goes on answering whatever the answer holds.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

portal="$WORK/portal"
control="$portal/control"
mkdir -p "$portal" "$WORK/services" "$WORK/home"
cat > "$WORK/services/org.freedesktop.portal.Desktop.service" <<EOF
[D-BUS Service]
Name=org.freedesktop.portal.Desktop
Exec=${VELQUIN_FAKE_SCREENSHOT:?} $control
EOF
start_private_bus "$WORK/services"
# The bus started the portal, not this script: end it by its own process id.
trap 'end_bus_name org.freedesktop.portal.Desktop; cleanup_test' EXIT

# Two outputs side by side in one picture, as a portal gives them; the primary
# screen is the left one.
convert -size 900x600 xc: +noise Random -depth 8 \( -size 900x600 xc:orange \) +append \
  "PNG24:$WORK/two.png"
convert "$WORK/two.png" -crop 900x600+0+0 +repage "$WORK/two_left.png"
convert -size 900x600 xc: +noise Random -depth 8 "PNG24:$WORK/other.png"
convert -size 900x600 xc:red "PNG24:$WORK/home/thesis.png"   # the victim: never shown, never removed
victim="$WORK/home/thesis.png"
victim_sum=$(md5sum < "$victim")
victim_intact() { [ -f "$victim" ] && [ "$(md5sum < "$victim")" = "$victim_sum" ]; }
python3 - "$WORK/bomb.png" <<'PY'
# A few hundred bytes that claim 30000 x 30000 pixels.
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
w = h = 30000
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(b"\0" * (1 + 3 * w) * 4)) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY

answer_with() { printf '%s\n' "$@" > "$control"; }
requests() { grep -c '^request ' "$control.log" 2>/dev/null || echo 0; }
answers() { grep -c '^answer ' "$control.log" 2>/dev/null || echo 0; }
asked_more_than() { [ "$(requests)" -gt "$1" ]; }
answered() { [ "$(answers)" -ge "$1" ]; }
no_portal_files() { ! ls "$portal"/Screenshot-*.png > /dev/null 2>&1; }
program_answers() {
  timeout 20 gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
    --method org.freedesktop.Application.Activate '{}' > /dev/null 2>&1
}
# One capture with Ctrl+N; waits until the portal has been asked.
capture() {
  local before
  before=$(requests)
  focus_main
  xdotool key ctrl+n
  wait_for 20 asked_more_than "$before" || fail "Ctrl+N asked the portal nothing"
}
# The portal's picture did not become the snip: the box, and the old snip kept.
expect_refused() {
  local what=$1
  echo "refused: $what"   # where a slow run was, when it runs out of time
  wait_active_titled Captura
  program_answers || fail "$what: the program no longer answers on the bus"
  xdotool key Return
  wait_for 10 main_window_shown || fail "$what: the window did not come back"
  copy_snip_to "$WORK/snip.png"
  [ "$(pixel_difference "$WORK/snip.png" "$kept")" = 0 ] || fail "$what: the snip changed"
  victim_intact || fail "$what: the file the answer named was touched"
}

show_test_pattern
export XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=xcb  # an X11 program that asks the portal
cd "$WORK"   # where a relative name would point
start_velquin
wait_main_window > /dev/null

# Granted: the portal (started by this first request) is heard; the primary screen's
# part of a two-output picture becomes the snip; the portal's file is removed.
answer_with code=0 "picture=$WORK/two.png"
choose_in_dropdown 130 3   # "Pantalla completa" starts the capture
wait_for 20 answered 1 || fail "the portal was never asked"
wait_for 10 main_window_shown || fail "no snip from the portal"
copy_snip_to "$WORK/snip.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/two_left.png")" = 0 ] ||
  fail "the snip is not the primary screen's part of the portal's picture"
no_portal_files || fail "the portal's file was left behind"
kept="$WORK/two_left.png"   # the snip the refused answers below must leave alone

# A forged answer from another connection, on the very request path, before the
# real one: not heard; the real answer is shown and its file removed.
answer_with code=0 "picture=$WORK/other.png" delay_ms=3000
capture
gdbus emit --session --object-path "$(cat "$control.request")" \
  --signal org.freedesktop.portal.Request.Response "uint32 0" "{'uri': <'file://$victim'>}" ||
  fail "could not send the forged answer"
wait_for 20 answered 2 || fail "the portal did not answer"
wait_for 10 main_window_shown || fail "no snip after the real answer"
copy_snip_to "$WORK/snip.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/other.png")" = 0 ] || fail "the forged answer won"
victim_intact || fail "the forged answer's file was touched"
no_portal_files || fail "the real answer's file was left behind"
kept="$WORK/other.png"

# Refused, cancelled, and granted with names that are not the portal's to give.
for answer in "code=2|uri=file://$victim" "code=1|uri=file://$victim" \
              "code=0|uri=file://$portal/../home/thesis.png" "code=0|uri=file://otherhost$victim" \
              "code=0|uri=file:home/thesis.png"; do
  answer_with "${answer%%|*}" "${answer#*|}"
  capture
  expect_refused "the answer $answer"
done

# A named pipe: refused at once, never waited on; the pipe stays.
mkfifo "$portal/pipe"
answer_with code=0 "uri=file://$portal/pipe"
capture
expect_refused "a pipe"
[ -p "$portal/pipe" ] || fail "the pipe was removed"

# A picture whose header claims 30000 x 30000 pixels: refused before decoding.
answer_with code=0 "picture=$WORK/bomb.png"
capture
expect_refused "the header bomb"
peak=$(awk '/VmHWM/ {print int($2 / 1024)}' "/proc/$VELQUIN_PID/status")
[ "$peak" -lt 1000 ] || fail "the header bomb took $peak MB"
no_portal_files || fail "the header bomb's file was left behind"

# A user who takes longer than any fixed wait to allow it: the snip still comes.
answer_with code=0 "picture=$WORK/other.png" delay_ms=12000
capture
wait_for 40 answered 10 || fail "the portal did not answer"
wait_for 10 main_window_shown || fail "no snip after a slow answer"
window_search --onlyvisible --name '^Captura$' > /dev/null && fail "a slow answer was reported as a failure"
copy_snip_to "$WORK/snip.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/other.png")" = 0 ] || fail "the slow answer's picture is not the snip"

# Asked again while the portal waits for the user: the request is closed, the window
# comes back, and the portal's late answer still has its file removed.
answer_with code=0 "picture=$WORK/two.png" delay_ms=4000
capture
gdbus call --session --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
  --method org.freedesktop.Application.ActivateAction new-capture '[]' '{}' > /dev/null ||
  fail "ActivateAction failed"
wait_for 10 grep -q '^close ' "$control.log" || fail "the waiting request was not closed"
wait_for 10 main_window_shown || fail "the window did not come back"
wait_for 20 answered 11 || fail "the portal's late answer never came"
wait_for 5 no_portal_files || fail "the late answer's file was left behind"
copy_snip_to "$WORK/snip.png"
[ "$(pixel_difference "$WORK/snip.png" "$WORK/other.png")" = 0 ] || fail "the late answer changed the snip"
kill -0 "$VELQUIN_PID" || fail "the program ended"
echo "PASS"
