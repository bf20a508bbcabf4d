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
  portal="$WORK/portal"
  mkdir -p "$portal" "$WORK/services"
  cat > "$WORK/services/org.freedesktop.portal.Desktop.service" <<SERVICE
[D-BUS Service]
Name=org.freedesktop.portal.Desktop
Exec=${VELQUIN_FAKE_SCREENSHOT:?} $portal/control
SERVICE
  start_private_bus "$WORK/services"
  trap 'end_bus_name org.freedesktop.portal.Desktop; cleanup_test' EXIT
  convert -size 1280x800 xc: +noise Random -depth 8 "PNG24:$portal/picture.png"
  case $portal_mode in
    never) printf 'code=0\npicture=%s\ndelay_ms=100000000\n' "$portal/picture.png" ;;
    late) printf 'code=0\npicture=%s\ndelay_ms=3000\n' "$portal/picture.png" ;;
    refused) printf 'code=2\n' ;;
  esac > "$portal/control"
  export XDG_SESSION_TYPE=wayland QT_QPA_PLATFORM=xcb JOURNEY_PORTAL_CONTROL="$portal/control"
fi
show_test_pattern
python3 "$SOURCE/tests/desktop/journeys.py" "$@" || exit 1
echo "PASS"
