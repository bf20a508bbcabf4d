# Helpers for the desktop tests on the Wayland desktops (sway, GNOME, KDE Plasma);
# sourced by lib.sh.

# ---- the Wayland desktop (scripts/wayland-session) --------------------------
# A noise picture of the output's size: every pixel tells, and nothing compresses.
wl_make_picture() {
  convert -size "$1" xc: +noise Random -depth 8 "PNG24:$2"
}

# Whether the output shows exactly FILE (or within a fuzz, e.g. "1%").
wl_screen_is() {
  grim "$WORK/screen.png" 2> /dev/null && [ "$(pixel_difference "$WORK/screen.png" "$1" "${2:-0}")" = 0 ]
}

# Shows FILE as the output's background and waits until it is on screen.
wl_show_picture() {
  swaymsg output "$VELQUIN_WL_OUTPUT" bg "$1" stretch > /dev/null || fail "swaymsg could not set the picture"
  wait_for 10 wl_screen_is "$1" || fail "the desktop does not show the picture ($(compare -metric AE "$WORK/screen.png" "$1" null: 2>&1))"
}

# Keys through the compositor's virtual keyboard; the start delay keeps the first.
wl_keys() { wtype -s 150 -d 40 "$@"; }

# Keys on the Wayland desktops: wtype on sway, the remote-desktop session on GNOME.
# On KDE the helper's fake input; there the main window is asked of KWin.
wl_key() {
  if [ -n "${VELQUIN_IN_GN:-}" ]; then gn_keys "$1"; elif [ -n "${VELQUIN_IN_KDE:-}" ]; then kd_remote key "$1"
  else wl_keys -k "$1"; fi
}
wl_ctrl() {
  if [ -n "${VELQUIN_IN_GN:-}" ]; then gn_keys "ctrl+$1"; elif [ -n "${VELQUIN_IN_KDE:-}" ]; then kd_remote key "ctrl+$1"
  else wl_keys -M ctrl "$1" -m ctrl; fi
}
wl_text() {
  if [ -n "${VELQUIN_IN_GN:-}" ]; then gn_type "$1"; elif [ -n "${VELQUIN_IN_KDE:-}" ]; then kd_remote type "$1"
  else wl_keys "$1"; fi
}
wl_titled() {
  if [ -n "${VELQUIN_IN_GN:-}" ]; then gn_window_titled "$1"; elif [ -n "${VELQUIN_IN_KDE:-}" ]; then kde_window_titled "$1"
  else wl_window_titled "$1"; fi
}
wl_main_shown() {
  if [ -n "${VELQUIN_IN_GN:-}" ]; then gn_main_window_shown "$@"; elif [ -n "${VELQUIN_IN_KDE:-}" ]; then kde_main_window_shown "$@"
  else wl_main_window_shown "$@"; fi
}

# A whole-screen snip chosen from the keyboard (two Tabs from the window's first focus,
# past New, reach the mode drop-down, three Downs choose "Pantalla completa"), saved as
# FILE once the window has grown to show it (after running the command AFTER, if given).
wl_full_screen_snip_to() {
  for _ in 1 2; do wl_key Tab; done
  wl_key Down; wl_key Down; wl_key Down
  wait_for 15 wl_main_shown 200 || fail "no whole-screen snip"
  sleep 0.5
  [ -z "${2:-}" ] || eval "$2"
  wl_save_snip_as "$1"
}

# A whole-screen snip chosen from the keyboard and saved is exactly PICTURE.
wl_full_screen_snip_is() {
  wl_full_screen_snip_to "$WORK/full.png"
  [ "$(pixel_difference "$WORK/full.png" "$1")" = 0 ] ||
    fail "the full-screen snip is not the picture ($(pixel_difference "$WORK/full.png" "$1") pixels differ)"
}

# Ctrl+S in the main window, and the snip saved by typing its path in the dialog.
wl_save_snip_as() {
  wl_ctrl s
  wait_for 10 wl_titled "Guardar recorte" || fail "no save dialog"
  sleep 1
  wl_ctrl a
  wl_text "$1"
  wl_key Return
  wait_for 10 test -s "$1" || fail "nothing saved"
  sleep 0.5
}

# Titles of the program's windows, as the compositor knows them, one a line.
wl_window_titles() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    app = node.get("app_id") or (node.get("window_properties") or {}).get("class")
    if app and "velquin" in app.lower():
        print(node.get("name") or "")
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
wl_window_titled() { wl_window_titles | grep -qx "$1"; }

# The program's visible windows as the compositor lays them out: "width height" lines.
wl_window_sizes() {
  swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    app = node.get("app_id") or (node.get("window_properties") or {}).get("class")
    if app and "velquin" in app.lower() and node.get("visible"):
        print(node["rect"]["width"], node["rect"]["height"])
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        walk(child)
walk(json.load(sys.stdin))'
}
# The main window is shown (past the splash), at least min_height high.
wl_main_window_shown() {
  wl_window_sizes | awk -v h="${1:-0}" '$1 >= 552 && $2 >= h {f = 1} END {exit !f}'
}

# The picture the overlay shows: FILE under the dim layer.
wl_dimmed() { convert "$1" -fill black -colorize 39.2 "PNG24:$2"; }

# ---- the GNOME desktop (scripts/gnome-session) ------------------------------
# Re-enter this script inside a private GNOME desktop, run there as "nobody".
in_gnome_session() { in_desktop_session gnome-session VELQUIN_IN_GN "$@"; }

# Starts the keyboard and screenshot helper; it answers each command with a line.
gn_start_remote() {
  mkfifo "$WORK/remote.in" "$WORK/remote.out"
  "$VELQUIN_GNOME_REMOTE" < "$WORK/remote.in" > "$WORK/remote.out" 2> "$WORK/remote.log" &
  exec 7> "$WORK/remote.in" 8< "$WORK/remote.out"
  local reply
  read -r -t 20 reply <&8 && [ "$reply" = ok ] ||
    fail "no remote desktop session: $reply $(cat "$WORK/remote.log")"
}
gn_remote() {
  local reply
  echo "$*" >&7
  read -r -t 30 reply <&8
  [ "$reply" = ok ] || { echo "gnome_remote: $* -> $reply" >&2; return 1; }
}
gn_keys() { gn_remote key "$@"; }
# The pointer at X,Y in the desktop's logical pixels. Mutter's remote desktop moves
# it only relatively without a screen-cast stream, and not to where it was aimed
# across monitors: the shell places it a pixel short, and a one-pixel move brings it
# there as a motion that windows see (a bare placement they do not).
gn_pointer_at() { [ "$(gn_eval "global.get_pointer().slice(0, 2).join(' ')")" = "$1 $2" ]; }
gn_pointer_to() {
  gn_eval "imports.gi.Clutter.get_default_backend().get_default_seat().warp_pointer($(($1 - 1)), $2)" > /dev/null
  VELQUIN_WAIT_FLOOR=5 wait_for 5 gn_pointer_at $(($1 - 1)) "$2" || return 1
  gn_remote nudge 1 0 && VELQUIN_WAIT_FLOOR=5 wait_for 5 gn_pointer_at "$1" "$2"
}
# A left-button drag from X1,Y1 to X2,Y2 (logical pixels), through points between.
gn_drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 step
  gn_pointer_to "$x1" "$y1" || return 1
  gn_remote button down || return 1
  for step in 1 2 3 4; do
    gn_pointer_to $((x1 + (x2 - x1) * step / 4)) $((y1 + (y2 - y1) * step / 4)) || return 1
  done
  gn_remote button up
}
gn_type() { gn_remote type "$1"; }

# Whether the screen shows exactly FILE (or within a fuzz, e.g. "1%").
gn_screen_is() {
  rm -f "$WORK/screen.png"
  gn_remote shot "$WORK/screen.png" && [ "$(pixel_difference "$WORK/screen.png" "$1" "${2:-0}")" = 0 ]
}

# Ctrl+N shows PICTURE (the whole screen, every monitor) frozen and dimmed; Esc
# closes every overlay and brings the main window back.
gn_capture_dims_then_escape() {
  wl_ctrl n
  wl_dimmed "$1" "$WORK/dimmed.png"
  wait_for 15 gn_screen_is "$WORK/dimmed.png" 1% || fail "Ctrl+N did not show the frozen picture, dimmed, on every monitor"
  wl_key Escape
  wait_for 10 gn_main_window_shown || fail "Esc did not bring the main window back"
  gn_screen_is "$WORK/dimmed.png" 1% && fail "Esc did not close the overlays"
}

# Makes FILE the desktop's background (the shell follows its settings file),
# stretched over each monitor, or as OPTIONS says ("spanned": over all of them).
gn_set_background() {
  python3 - "$VELQUIN_GNOME_PICTURE_SETTINGS" "$1" "${2:-stretched}" <<'PY'
import sys
path, picture, options = sys.argv[1], sys.argv[2], sys.argv[3]
text = open(path).read().replace("picture-options='none'", "picture-options='%s'" % options)
text = text.replace("[org/gnome/desktop/background]",
                    "[org/gnome/desktop/background]\npicture-uri='file://%s'" % picture)
open(path, "w").write(text)
PY
}

# Shows FILE as the desktop's background and waits until it is on screen.
gn_show_picture() {
  gn_set_background "$1"
  wait_for 15 gn_screen_is "$1" || fail "the desktop does not show the picture ($(compare -metric AE "$WORK/screen.png" "$1" null: 2>&1))"
}

# What a line of JavaScript gives in the shell (the test desktop allows it), as text.
gn_eval() {
  gdbus call --session --dest org.gnome.Shell --object-path /org/gnome/Shell \
    --method org.gnome.Shell.Eval "$1" 2>/dev/null |
    python3 -c 'import ast, json, sys
answer = sys.stdin.read().strip()
if answer.startswith("(true, "):
    print(json.loads(ast.literal_eval(answer[len("(true, "):-1])))' 2>/dev/null
}

# The program's windows as the shell knows them: "title|width|height|hidden" lines.
gn_windows() {
  gn_eval 'global.get_window_actors().map(a => a.meta_window)
    .filter(w => (w.get_wm_class() || "").toLowerCase().includes("velquin"))
    .map(w => [w.get_title(), w.get_frame_rect().width, w.get_frame_rect().height,
               w.minimized || !w.showing_on_its_workspace()].join("|")).join(String.fromCharCode(10))'
}
gn_window_titled() { gn_windows | awk -F'|' -v t="$1" '$1 == t && $4 == "false" {f = 1} END {exit !f}'; }
# The main window is shown (past the splash), at least min_height high.
gn_main_window_shown() {
  gn_windows | awk -F'|' -v h="${1:-0}" '$2 >= 552 && $3 >= h && $4 == "false" {f = 1} END {exit !f}'
}

# ---- the KDE Plasma compositor (scripts/kde-session) ------------------------
in_kde_session() { in_desktop_session kde-session VELQUIN_IN_KDE "$@"; }

# Runs a line of KWin script (its print() lines go to the compositor's log) and
# prints what it printed.
kde_script() {
  # A tag of its own, also when called in a subshell: the log holds every earlier run.
  local tag="velquin-$BASHPID-$(date +%s%N)" kwin=(gdbus call --session --dest org.kde.KWin --object-path /Scripting)
  # windows(): every window, as KWin 5 (clientList) and KWin 6 (windowList) name the call.
  printf '%s\n' "const say = text => print('$tag|' + text);" \
    "const windows = () => workspace.windowList ? workspace.windowList() : workspace.clientList();" "$1" > "$WORK/$tag.js"
  "${kwin[@]}" --method org.kde.kwin.Scripting.loadScript "$WORK/$tag.js" "$tag" > /dev/null &&
    "${kwin[@]}" --method org.kde.kwin.Scripting.start > /dev/null || return 1
  sleep 0.3
  "${kwin[@]}" --method org.kde.kwin.Scripting.unloadScript "$tag" > /dev/null
  sed -n "s/^js: $tag|//p" "$VELQUIN_KWIN_LOG"
}
# The program's windows: "title|width|height|minimised" lines.
kde_windows() {
  kde_script 'windows().filter(c => c.resourceClass.toLowerCase().includes("velquin"))
    .forEach(c => say([c.caption, c.width, c.height, c.minimized].join("|")));'
}
kde_window_titled() { kde_windows | awk -F'|' -v t="$1" '$1 == t {f = 1} END {exit !f}'; }
# The main window is shown (past the splash), at least min_height high.
kde_main_window_shown() {
  kde_windows | awk -F'|' -v h="${1:-0}" '$2 >= 552 && $3 >= h && $4 == "false" {f = 1} END {exit !f}'
}

# KWin's major version (5 or 6), and whether it offers its screenshots (it does not
# where it paints without OpenGL: KWin 6 on a machine without a GPU).
kde_major() { dpkg-query -W -f='${Version}' kwin-wayland 2>/dev/null | sed 's/^[0-9]*://; s/\..*//'; }
kde_screenshots_offered() {
  gdbus introspect --session --dest org.kde.KWin --object-path /org/kde/KWin/ScreenShot2 2>/dev/null |
    grep -q org.kde.KWin.ScreenShot2
}

# Starts the helper that drives KWin and reads its screen (kde_remote), with the
# menu entries KWin asks of a program before it hands over screenshots: the
# helper's, and the program's as a package installs it.
kd_start_remote() {
  mkdir -p "$HOME/.local/share/applications"
  printf '%s\n' "[Desktop Entry]" "Type=Application" "Name=Velquin's test helper" "NoDisplay=true" \
    "Exec=$VELQUIN_KDE_REMOTE" "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2" \
    > "$HOME/.local/share/applications/velquin-kde-remote.desktop"
  sed "s|@VELQUIN_EXEC@|$BIN|" "$SOURCE/resources/org.velquin.Velquin.desktop.in" \
    > "$HOME/.local/share/applications/org.velquin.Velquin.desktop"
  mkfifo "$WORK/remote.in" "$WORK/remote.out"
  QT_QPA_PLATFORM=wayland "$VELQUIN_KDE_REMOTE" < "$WORK/remote.in" > "$WORK/remote.out" 2> "$WORK/remote.log" &
  exec 7> "$WORK/remote.in" 8< "$WORK/remote.out"
  local reply
  read -r -t 20 reply <&8 && [ "$reply" = ok ] || fail "no KDE remote: $reply $(cat "$WORK/remote.log")"
}
kd_remote() {
  local reply
  echo "$*" >&7
  read -r -t 30 reply <&8
  [ "$reply" = ok ] || { echo "kde_remote: $* -> $reply" >&2; return 1; }
}
# The whole screen, at its own pixels, the pointer left out, as FILE.
kd_shot() { rm -f "$1"; kd_remote shot "$1"; }
# Whether the screen shows exactly FILE (or within a fuzz, e.g. "1%").
kd_screen_is() {
  kd_shot "$WORK/screen.png" && [ "$(pixel_difference "$WORK/screen.png" "$1" "${2:-0}")" = 0 ]
}
# Shows FILE full screen and keeps, as SHOWN, what the screen then is: where the
# output's scale is not Qt's the picture is resampled on its way, and what the
# screen shows is what a snip must be.
kd_show_picture() {  # FILE SHOWN
  kd_remote show "$1" || fail "the helper could not show the picture"
  sleep 1.5
  kd_shot "$2" || fail "no screenshot from KWin"
}
# A left-button drag from X1,Y1 to X2,Y2 (logical pixels), through points between.
kd_drag() {
  local x1=$1 y1=$2 x2=$3 y2=$4 step
  kd_remote move "$x1" "$y1" && kd_remote button down || return 1
  for step in 1 2 3 4; do
    kd_remote move $((x1 + (x2 - x1) * step / 4)) $((y1 + (y2 - y1) * step / 4)) || return 1
  done
  kd_remote button up
}
# Asks the window titled t to close, as its close button would.
kde_close_window() {
  kde_script "windows().filter(c => c.caption === '$1').forEach(c => c.closeWindow());" > /dev/null
}
