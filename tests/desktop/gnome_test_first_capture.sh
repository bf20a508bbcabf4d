#!/usr/bin/env bash
# The first capture on a GNOME desktop, where the shell asks the user whether
# programs may take screenshots (allow or deny, the argument). Allowed after longer
# than a portal call was once given, the capture goes on to the overlay; denied,
# the program says it could not capture and goes on. Either way no screenshot file
# is left in the home folder.
source "$(dirname "$0")/lib.sh"
export VELQUIN_GNOME_ASK=1
in_gnome_session 1280x720 "$@"
answer=${1:-allow}

gn_start_remote
wl_make_picture 1280x720 "$WORK/picture.png"
gn_show_picture "$WORK/picture.png"
export QT_QPA_PLATFORM=wayland
start_velquin
wait_for 20 gn_main_window_shown || fail "no main window"

asking() { [ "$(gn_eval 'velquinMain.modalCount')" -gt 0 ] 2>/dev/null; }
wl_ctrl n
wait_for 15 asking || fail "the shell did not ask whether screenshots are allowed"
if [ "$answer" = allow ]; then
  sleep 12
  asking || fail "the question went away unanswered"
  gn_keys Right Return   # "Deny" has the focus; "Allow" is beside it
  wl_dimmed "$WORK/picture.png" "$WORK/dimmed.png"
  wait_for 15 gn_screen_is "$WORK/dimmed.png" 1% || fail "allowed, the capture did not go on to the overlay"
  wl_key Escape
  wait_for 10 gn_main_window_shown || fail "Esc did not bring the main window back"
else
  gn_keys Return
  wait_for 15 gn_window_titled Captura || fail "denied, the program said nothing"
  wl_key Return
  wait_for 10 gn_main_window_shown || fail "the main window did not come back"
fi
kill -0 "$VELQUIN_PID" || fail "the program ended"
left=$(find "$HOME" -name 'Screenshot*' 2>/dev/null)
[ -z "$left" ] || fail "a screenshot file was left in the home folder: $left"
echo "PASS"
