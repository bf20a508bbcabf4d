#!/usr/bin/env bash
# The helpers' view of the program's windows holds while other windows come and go
# (a splash closing, a tooltip fading): xdotool's search, which ends at the first
# X error having found nothing, is asked again. Stand-in windows: xmessage, named
# as the program's instance is.
source "$(dirname "$0")/lib.sh"
in_xsession 800x600 "$@"

xmessage -name velquin "stays" > /dev/null 2>&1 &
stays=$!
wait_for 10 bash -c '[ -n "$(xdotool search --onlyvisible --classname velquin 2>/dev/null)" ]' ||
  fail "no stand-in window"
# Windows made and destroyed all the time, while the helper looks.
(
  while :; do
    xmessage -name velquin-passing "passing" > /dev/null 2>&1 &
    sleep 0.02
    kill $! 2> /dev/null
  done
) &
churn=$!
missed=0
for _ in $(seq 300); do
  [ -n "$(velquin_window_ids)" ] || missed=$((missed + 1))
done
kill "$churn" "$stays"
[ "$missed" = 0 ] || fail "the window was missed $missed times in 300 while others came and went"
echo "PASS"
