#!/usr/bin/env bash
# Random journeys on the real program in a private X session (journeys.py says what
# they do and check).
#   journeys.sh --seed N [--steps M] [--portal never|late|refused] [--mix all|window]
# With --portal the program is an X11 client of a Wayland session, its screen coming
# from a stand-in portal that answers never, three seconds late, or with a refusal.
source "$(dirname "$0")/lib.sh"
in_xsession 1280x800 "$@"

portal_mode=""
args=("$@")
for i in "${!args[@]}"; do
  [ "${args[$i]}" = --portal ] && portal_mode=${args[$((i + 1))]}
done

mkdir -p "$WORK/home"
export HOME="$WORK/home" WORK
if [ -n "$portal_mode" ]; then
  picture="$WORK/portal/picture.png"
  case $portal_mode in
    never) start_silent_portal ;;
    late) start_fake_portal code=0 "picture=$picture" delay_ms=3000 ;;
    refused) start_fake_portal code=2 ;;
  esac
  convert -size 1280x800 xc: +noise Random -depth 8 "PNG24:$picture"
  export JOURNEY_PORTAL_CONTROL="$PORTAL/control"
fi
show_test_pattern
python3 "$SOURCE/tests/desktop/journeys.py" "$@" || exit 1
echo "PASS"
