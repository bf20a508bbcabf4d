#!/usr/bin/env bash
# A program folder whose name holds "&", "#", "%" and a space: the mail program gets
# the attachment's path percent-encoded in one argument, and it names the real file.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

app="$WORK/a&b #c%41 d"
mkdir -p "$app"
cp "$BIN" "$app/velquin"
fake_opener
show_test_pattern
start_velquin "$app/velquin"
wait_main_window > /dev/null
snip_rectangle 100 100 260 220
click_control mail
wait_for 5 opener_calls_are 1 || fail "mail did not start xdg-open"
mapfile -t lines < "$WORK/opener.log"
[ ${#lines[@]} = 2 ] || fail "xdg-open got ${#lines[@]} lines: ${lines[*]}"
url=${lines[0]}
[[ "$url" == "mailto:?subject=Velquin&attachment="* ]] || fail "mail URL: $url"
encoded=${url#mailto:?subject=Velquin&attachment=}
[[ "$encoded" == *[\&\#\ ]* ]] && fail "the path is not encoded: $encoded"
attachment=$(python3 -c 'import sys, urllib.parse; print(urllib.parse.unquote(sys.argv[1]))' "$encoded")
[[ "$attachment" == "$app/temp_snip_"*.png ]] || fail "the decoded path is $attachment"
[ "$(identify -format %wx%h "$attachment")" = 160x120 ] || fail "the attachment is not the snip"
echo "PASS"
