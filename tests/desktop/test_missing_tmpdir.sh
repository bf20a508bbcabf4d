#!/usr/bin/env bash
# TMPDIR naming a folder that does not exist: the run's settings folder goes to the
# system's temporary folder, as Qt's own files do, never into the working folder.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/here"
cd "$WORK/here"
TMPDIR="$WORK/no-such-tmp" start_velquin
wait_main_window > /dev/null
sleep 1
ls -A "$WORK/here" | grep -q . && fail "the working folder got: $(ls -A "$WORK/here" | tr '\n' ' ')"
ls -d /tmp/velquin-settings-"$VELQUIN_PID"-* > /dev/null 2>&1 || fail "no settings folder in /tmp"
echo "PASS"
