#!/usr/bin/env bash
# Requests given up (asking again while the desktop's portal is silent closes the
# one out) do not keep listening for the rest of the run: once a closed request's
# grace is over, its match rule on the bus is gone.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

mkdir -p "$WORK/home"
export HOME="$WORK/home"
start_silent_portal
portal=$PORTAL

bus() { gdbus call --session "$@" > /dev/null 2>&1; }
new_capture() {
  bus --dest org.velquin.Velquin --object-path /org/velquin/Velquin \
    --method org.freedesktop.Application.ActivateAction new-capture '[]' '{}'
}
requests() { grep -c '^request ' "$portal/control.log" 2>/dev/null || echo 0; }
asked() { [ "$(requests)" -ge "$1" ]; }
request_rules() {  # the program's match rules on portal requests
  local owner
  owner=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetNameOwner org.velquin.Velquin | sed "s/[(',)]//g")
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.Debug.Stats.GetAllMatchRules |
    python3 -c "import re, sys; t = sys.stdin.read(); m = re.search(r\"'$owner': (\[.*?\]|@as \[\])\", t);
print(0 if not m else m.group(1).count('portal.Request'))"
}

round() {
  new_capture
  wait_for 20 asked "$1" || fail "round $1 asked the portal nothing"
  sleep 0.5
  new_capture  # the way out of the desktop's question: the request is closed
  sleep 0.5
}

start_velquin
wait_main_window > /dev/null
# The first request starts the portal; what the bus keeps for it is the baseline
# (QtDBus keeps the rule of a signal it was asked for before its sender existed).
round 1
sleep 13
baseline=$(request_rules)
for n in 2 3 4 5 6; do round "$n"; done
sleep 13
rules=$(request_rules)
[ "$rules" = "$baseline" ] ||
  fail "$((rules - baseline)) match rules of closed portal requests remain"
echo "PASS"
