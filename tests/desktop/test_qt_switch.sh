#!/usr/bin/env bash
# A build folder set up for one Qt refuses the other with one message, and stays
# usable for the Qt it has: the generated files of both would otherwise be mixed.
source "$(dirname "$0")/lib.sh"

cmake -S "$SOURCE" -B "$WORK/b" -DVELQUIN_TESTS=OFF > "$WORK/first.log" 2>&1 || fail "configure: $(tail "$WORK/first.log")"
cmake -S "$SOURCE" -B "$WORK/b" -DVELQUIN_QT=6 > "$WORK/switch.log" 2>&1 && fail "Qt 6 was taken into a Qt 5 folder"
grep -q "holds a Qt 5 build" "$WORK/switch.log" || fail "said: $(cat "$WORK/switch.log")"
cmake -S "$SOURCE" -B "$WORK/b" > "$WORK/again.log" 2>&1 || fail "the folder is broken: $(tail "$WORK/again.log")"
grep -qx "VELQUIN_QT:STRING=5" "$WORK/b/CMakeCache.txt" || fail "the folder's Qt changed"
echo "PASS"
