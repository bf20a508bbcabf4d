#!/usr/bin/env bash
# A root-owned install under /usr-like folders, run by an ordinary user: the program's
# folder takes no files of theirs, so mail writes to $XDG_RUNTIME_DIR/velquin instead
# of failing, and quitting sweeps it there.
source "$(dirname "$0")/lib.sh"
needs_root "another user: the program runs as nobody"
in_xsession 900x600 "$@"

prefix="$WORK/usr"
cmake --install "$(dirname "$BIN")" --prefix "$prefix" > "$WORK/install.log" || fail "install failed"
chmod 755 "$WORK"
user_dir="$WORK/user"
mkdir -p "$user_dir/runtime" "$user_dir/home" "$user_dir/bin"
chmod 700 "$user_dir/runtime"
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >> %s/opener.log\n' "$user_dir" > "$user_dir/bin/xdg-open"
chmod 755 "$user_dir/bin/xdg-open"
chown -R nobody "$user_dir"

show_test_pattern
setpriv --reuid=nobody --regid=nogroup --clear-groups -- env HOME="$user_dir/home" \
  XDG_RUNTIME_DIR="$user_dir/runtime" PATH="$user_dir/bin:$PATH" DBUS_SESSION_BUS_ADDRESS=disabled: \
  "$prefix/bin/velquin" > "$WORK/velquin.log" 2>&1 &
VELQUIN_PID=$!
wait_main_window > /dev/null
snip_rectangle 100 100 260 220
click_control mail
wait_for 5 test -s "$user_dir/opener.log" || fail "mail did not reach xdg-open"
url=$(head -n1 "$user_dir/opener.log")
[[ "$url" == "mailto:?subject=Velquin&attachment=$user_dir/runtime/velquin/temp_snip_"*.png ]] ||
  fail "mail's file is not in the user's runtime folder: $url"
file=${url#mailto:?subject=Velquin&attachment=}
[ "$(identify -format %wx%h "$file")" = 160x120 ] || fail "the file is not the snip"
[ -z "$(ls "$(dirname "$(readlink -f "$prefix/bin/velquin")")" | grep '^temp_')" ] || fail "files beside the program"
tray_menu_keys Up Return   # "Salir"
wait_velquin_gone 15 || fail "Salir did not end the program"
[ ! -e "$file" ] || fail "the file in the runtime folder was not swept"
echo "PASS"
