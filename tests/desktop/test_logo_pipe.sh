#!/usr/bin/env bash
# A named pipe called logo.png beside the program does not block start-up: the drawn
# disc stands in for the logo and the window comes up.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/app"
cp "$BIN" "$WORK/app/velquin"
mkfifo "$WORK/app/logo.png"
start_velquin "$WORK/app/velquin"
wait_for 15 main_window_shown || fail "start-up blocked on the pipe"
echo "PASS"
