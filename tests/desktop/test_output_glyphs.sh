#!/usr/bin/env bash
# The copy, save and print buttons read with any fonts: where no installed font has
# their emoji (the colour-emoji font is only recommended), each is drawn in the flat
# controls' own lines, not shown as three like boxes; where a font has them, the
# emoji show as ever.
source "$(dirname "$0")/lib.sh"
in_xsession 900x600 "$@"

# The three buttons' pixels, side by side in one row: $1.
grab_outputs() {
  local name x y
  xdotool mousemove 0 599   # no hover anywhere
  sleep 0.5
  import -window root "$WORK/screen.png"
  for name in copy save print; do
    read -r x y < <(control_at "$name")
    convert "$WORK/screen.png" -crop "37x32+$((x - 18))+$((y - 16))" +repage "$WORK/$1-$name.png"
  done
}
differ() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" != 0 ]; }
# How many pixels of a button are near the flat controls' text colour.
ink() { convert "$1" -fuzz 25% -fill white +opaque '#1a1a2e' -fill black -opaque '#1a1a2e' -format '%[fx:int(w*h*(1-mean))]' info:; }

# Fonts of DejaVu alone: no emoji anywhere.
cat > "$WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$WORK/fontcache</cachedir></fontconfig>
CONF
FONTCONFIG_FILE=$WORK/fonts.conf start_velquin
wait_main_window > /dev/null
snip_rectangle 100 100 400 300
grab_outputs plain
kill "$VELQUIN_PID"
wait_velquin_gone || fail "Velquin did not end"

differ "$WORK/plain-copy.png" "$WORK/plain-save.png" && differ "$WORK/plain-save.png" "$WORK/plain-print.png" &&
  differ "$WORK/plain-copy.png" "$WORK/plain-print.png" || fail "without an emoji font the buttons look alike (boxes)"
for name in copy save print; do
  n=$(ink "$WORK/plain-$name.png")
  [ "$n" -ge 25 ] || fail "the $name button draws almost nothing without an emoji font ($n pixels)"
done

start_velquin
wait_main_window > /dev/null
snip_rectangle 100 100 400 300
grab_outputs emoji
for name in copy save print; do
  differ "$WORK/plain-$name.png" "$WORK/emoji-$name.png" || fail "with the emoji font the $name button lost its emoji"
done
echo "PASS"
