#!/usr/bin/env bash
# Started where there is no graphical session: one plain line, status 1, no abort
# and no core dump; scripts/run builds (so a build over SSH works) and then says so.
source "$(dirname "$0")/lib.sh"

cd "$WORK"
ulimit -c unlimited 2>/dev/null
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$BIN" > "$WORK/out.log" 2>&1
status=$?
[ $status = 1 ] || fail "status $status: $(cat "$WORK/out.log")"
[ "$(wc -l < "$WORK/out.log")" = 1 ] && grep -q "necesita una sesión gráfica" "$WORK/out.log" ||
  fail "said: $(cat "$WORK/out.log")"
env DISPLAY=:4711 "$BIN" > "$WORK/out.log" 2>&1
[ $? = 1 ] && grep -q "necesita una sesión gráfica" "$WORK/out.log" || fail "an unreachable display: $(cat "$WORK/out.log")"
[ -z "$(ls "$WORK" | grep core)" ] || fail "a core dump was left"
# The shell's two questions are answered without a display and without starting.
for asked in --version --help; do
  env -u DISPLAY -u WAYLAND_DISPLAY "$BIN" "$asked" > "$WORK/out.log" 2>&1 || fail "$asked: status $?"
done
[ "$(env -u DISPLAY "$BIN" --version)" = "Velquin $(sed -n 's/^project(velquin VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")" ] ||
  fail "--version said: $(env -u DISPLAY "$BIN" --version 2>&1)"
grep -q "^Uso: velquin" "$WORK/out.log" || fail "--help said: $(cat "$WORK/out.log")"
# cmake stands in for the build: what scripts/run asks of it is recorded.
mkdir "$WORK/stub"
printf '#!/bin/sh\necho "$*" >> %s/cmake.log\n' "$WORK" > "$WORK/stub/cmake"
chmod +x "$WORK/stub/cmake"
env -u DISPLAY -u WAYLAND_DISPLAY PATH="$WORK/stub:$PATH" "$SOURCE/scripts/run" > "$WORK/run.log" 2>&1
[ $? = 1 ] && [ "$(wc -l < "$WORK/run.log")" = 1 ] && grep -q "^Built build/velquin.*graphical session" "$WORK/run.log" ||
  fail "scripts/run said: $(cat "$WORK/run.log")"
grep -q -- "--build build" "$WORK/cmake.log" || fail "scripts/run did not build: $(cat "$WORK/cmake.log")"
echo "PASS"
