#!/usr/bin/env bash
# Velquin capturing on KDE Plasma's compositor (kwin on its virtual backend), as a
# native Wayland client or through Xwayland (PLATFORM wayland or xcb), on one output
# at SIZE (logical pixels, @SCALE its scale). A picture is shown full screen with
# the pointer over it. Ctrl+N shows it frozen and dimmed; Esc cancels; a dragged
# rectangle and a whole-screen snip are what the screen shows there, and the pointer
# is in neither: exactly, at the output's own pixels, for a native client; an X11
# client sees each output at its logical size, so its snips there are compared at the
# output's pixels again, but for block edges.
# What the screen shows is read back through KWin (a picture drawn at a scale Qt
# does not know is resampled on its way), and that is what the snips must be. The
# overlay is exact where the program draws at the output's own pixels (a native
# client at a whole scale); elsewhere it is drawn at another scale and resampled,
# so there only the edges of the picture's 16-pixel blocks may differ.
#   kde_test_capture.sh SIZE [wayland|xcb]
source "$(dirname "$0")/lib.sh"
in_kde_session "${1:?a size}" "$@"
PLATFORM=${2:-wayland}
mode=${1%@*} scale=1
[[ $1 == *@* ]] && scale=${1#*@}
read -r w h <<< "${mode/x/ }"
device() { awk -v v="$1" -v s="$scale" 'BEGIN {printf "%d", v * s + 0.5}'; }
W=$(device "$w") H=$(device "$h")

kde_screenshots_offered || skip "this KWin ($(kde_major)) paints without OpenGL here and takes no screenshots"
kd_start_remote
# Random colours in blocks of 16 device pixels: every block tells where it is.
convert -size "$(((W + 15) / 16))x$(((H + 15) / 16))" xc: +noise Random -depth 8 -scale 1600% \
  -crop "${W}x$H+0+0" +repage "PNG24:$WORK/picture.png"
kd_show_picture "$WORK/picture.png" "$WORK/shown.png"
[ "$(identify -format %wx%h "$WORK/shown.png")" = "${W}x$H" ] ||
  fail "KWin's screenshot is not the output's pixels: $(identify -format %wx%h "$WORK/shown.png")"
wl_dimmed "$WORK/shown.png" "$WORK/dimmed.png"

exact=no
[ "$PLATFORM" = wayland ] && [[ $scale =~ ^[0-9]+$ ]] && exact=yes
# Whether the screen shows the picture dimmed: exactly, or but for block edges.
overlay_shown() {
  kd_shot "$WORK/screen.png" || return 1
  local differing
  differing=$(pixel_difference "$WORK/screen.png" "$WORK/dimmed.png" 1%)
  if [ "$exact" = yes ]; then [ "$differing" = 0 ]; else [ "$differing" -le $((W * H * 30 / 100)) ]; fi
}

export QT_QPA_PLATFORM=$PLATFORM
start_velquin
wait_for 20 kde_main_window_shown || fail "no main window"
sleep 1

# The pointer over the place the rectangle takes, where a picture that carries it
# would show it.
kd_remote move $((w / 4)) $((h / 4))
wl_ctrl n
wait_for 15 overlay_shown || fail "Ctrl+N did not show the frozen picture, dimmed ($exact)"
wl_key Escape
wait_for 10 kde_main_window_shown || fail "Esc did not bring the main window back"
overlay_shown && fail "Esc did not close the overlay"

wl_ctrl n
wait_for 15 overlay_shown || fail "Ctrl+N did not show the overlay again"
x1=$((w / 8)) y1=$((h / 8)) x2=$((w / 2)) y2=$((h / 2))
kd_drag "$x1" "$y1" "$x2" "$y2" || fail "the helper could not drag"
wait_for 15 kde_main_window_shown 100 || fail "no snip of a rectangle"
sleep 0.5
wl_save_snip_as "$WORK/rectangle.png"
convert "$WORK/shown.png" -crop "$(device $((x2 - x1)))x$(device $((y2 - y1)))+$(device "$x1")+$(device "$y1")" \
  +repage "PNG24:$WORK/rectangle-want.png"
# Whether snip GOT is the screen's part WANT: exactly, or (an X11 client at a scale
# other than 1) once brought to WANT's size, but for block edges.
snip_is() {  # GOT WANT
  local size differing
  size=$(identify -format %wx%h "$2")
  if [ "$PLATFORM" = xcb ] && [ "$scale" != 1 ]; then
    convert "$1" -scale "$size!" "PNG24:$1.scaled.png"
    differing=$(pixel_difference "$1.scaled.png" "$2" 1%)
    [ "$differing" -le $((${size%x*} * ${size#*x} * 30 / 100)) ]
  else
    [ "$(identify -format %wx%h "$1")" = "$size" ] && [ "$(pixel_difference "$1" "$2")" = 0 ]
  fi
}
snip_is "$WORK/rectangle.png" "$WORK/rectangle-want.png" || {
  cp "$WORK/rectangle.png" "$WORK/rectangle-want.png" "$VELQUIN_KEEP/"
  fail "the rectangle is not its part of the screen ($(identify -format %wx%h "$WORK/rectangle.png"), $(pixel_difference "$WORK/rectangle.png" "$WORK/rectangle-want.png") pixels differ)"
}

# The pointer in the middle of the screen for the whole-screen snip.
kd_remote move $((w / 2)) $((h / 2))
wl_full_screen_snip_to "$WORK/full.png"
snip_is "$WORK/full.png" "$WORK/shown.png" || {
  cp "$WORK/full.png" "$VELQUIN_KEEP/"
  fail "the whole-screen snip is not the screen ($(identify -format %wx%h "$WORK/full.png"), $(pixel_difference "$WORK/full.png" "$WORK/shown.png") pixels differ)"
}
kill -0 "$VELQUIN_PID" || fail "the program ended"
echo "PASS"
