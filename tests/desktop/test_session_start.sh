#!/usr/bin/env bash
# The tests' X session never runs a test on a bare server: when its window manager
# or its tray does not start, it says which and runs nothing. (A test run without
# them once failed far from the cause: a minimise that nobody carried out.) Stand-ins
# on PATH play the helper that fails to open the display.
source "$(dirname "$0")/lib.sh"

for helper in openbox trayer; do
  mkdir -p "$WORK/$helper-fails"
  printf '#!/bin/sh\necho "Failed to open the display" >&2\nexit 1\n' > "$WORK/$helper-fails/$helper"
  chmod +x "$WORK/$helper-fails/$helper"
  PATH="$WORK/$helper-fails:$PATH" "$SOURCE/scripts/xsession" 640x480 -- touch "$WORK/ran" \
    > "$WORK/$helper.out" 2>&1 && fail "a session without $helper reported success"
  [ -e "$WORK/ran" ] && fail "a session without $helper ran its command"
  grep -q "xsession: $helper did not start" "$WORK/$helper.out" ||
    fail "a session without $helper did not say so: $(cat "$WORK/$helper.out")"
done
echo "PASS"
