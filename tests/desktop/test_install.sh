#!/usr/bin/env bash
# An installed Velquin, started the way the menu entry starts it, from another
# working directory: the splash finds the logo, mail writes beside the program.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

prefix="$WORK/prefix"
cmake --install "$(dirname "$BIN")" --prefix "$prefix" > "$WORK/install.log" || fail "install failed"
cp "$(dirname "$BIN")/install_manifest.txt" "$WORK/manifest.txt"   # this install's, before another's
mkdir -p "$prefix/share/kept" && touch "$prefix/share/kept/mine"    # something of the user's
[ -x "$prefix/lib/velquin/velquin" ] && [ -f "$prefix/lib/velquin/logo.png" ] || fail "program and logo not together"
[ "$(readlink -f "$prefix/bin/velquin")" = "$(readlink -f "$prefix/lib/velquin/velquin")" ] || fail "no bin symlink"
entry="$prefix/share/applications/org.velquin.Velquin.desktop"
grep -qx 'Name=Velquin' "$entry" && grep -qx 'Categories=Graphics;' "$entry" || fail "menu entry incomplete"
ls "$prefix"/share/icons/hicolor/*/apps/velquin.png > /dev/null || fail "no icon"
command=$(sed -n '/^\[Desktop Entry\]/,/^\[/s/^Exec=//p' "$entry")
[ "$command" = "$prefix/bin/velquin" ] || fail "menu entry starts '$command'"

mkdir -p "$WORK/elsewhere"
fake_opener
show_test_pattern
cd "$WORK/elsewhere"
start_velquin "$command"
splash_shown() { velquin_windows | awk '$4 == 200 && $5 == 200 {f = 1} END {exit !f}'; }
wait_for 10 splash_shown || fail "no splash"
sleep 0.3
# The logo's disc is drawn; below it, where the drawn fallback disc would reach, is white.
[ "$(pixel_at 405 273)" != "#ffffff" ] || fail "the installed program's splash shows no logo"
[ "$(pixel_at 450 343)" = "#ffffff" ] || fail "the splash shows the drawn disc, not the logo"
wait_main_window > /dev/null
snip_rectangle 100 100 300 250
click_control mail
wait_for 5 opener_calls_are 1 || fail "mail did not start xdg-open"
ls "$prefix"/lib/velquin/temp_snip_*.png > /dev/null 2>&1 || fail "no temporary file beside the installed program"
[ -z "$(ls "$WORK/elsewhere")" ] || fail "files written to the working directory"

# The README's removal takes away the install and the folders it leaves empty, and
# nothing else.
kill "$VELQUIN_PID"
wait_velquin_gone 20 || fail "the installed program did not end"
VELQUIN_PID=""
sed -n '/^To remove an install of your own/,/^```$/{/^xargs/p}' "$SOURCE/README.md" |
  sed "s|build/install_manifest.txt|$WORK/manifest.txt|g" > "$WORK/remove.sh"
[ "$(wc -l < "$WORK/remove.sh")" = 2 ] || fail "the README's removal is not the two commands looked for"
bash "$WORK/remove.sh"
left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./share ./share/kept ./share/kept/mine " ] || fail "the removal left: $left"
echo "PASS"
