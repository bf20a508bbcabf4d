#!/usr/bin/env bash
# The Debian package as a distribution would take it: built by scripts/package,
# unpacked into a throwaway root (dpkg -x), every file where it belongs, the menu
# entry, the AppStream file and the package itself passing their validators.
set -u
SOURCE=${VELQUIN_SOURCE:?}
work=$(mktemp -d "${TMPDIR:-/tmp}/velquin-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Built under the umask Debian gives a user (002): the package's modes stay Debian's.
deb=$(umask 002 && "$SOURCE/scripts/package" 2> "$work/package.log" | tail -n1)
[ -f "$deb" ] || { cat "$work/package.log" >&2; fail "no package built"; }
version=$(sed -n 's/^project(velquin VERSION \([0-9.]*\).*/\1/p' "$SOURCE/CMakeLists.txt")
# The package's revision of the program's version; a Debian 12 build is marked so.
package_version=$(dpkg-deb -f "$deb" Version)
case "$(. /etc/os-release && echo "$VERSION_ID")" in
  12) [[ "$package_version" == "${version}-"*"~deb12u1" ]] ;;
  *) [[ "$package_version" == "${version}-"* && "$package_version" != *"~deb"* ]] ;;
esac || fail "package version $package_version"
[[ "$(basename "$deb")" == "velquin_${package_version}_$(dpkg --print-architecture).deb" ]] || fail "package named $(basename "$deb")"

dpkg -x "$deb" "$work/root" || fail "dpkg -x failed"
root="$work/root"
private=$(dirname "$(readlink -f "$root/usr/bin/velquin")")
[ -x "$private/velquin" ] && [ -x "$private/velquin-clipboard" ] && [ -f "$private/logo.png" ] ||
  fail "program, keeper and logo are not together behind /usr/bin/velquin"
for f in usr/share/applications/org.velquin.Velquin.desktop \
         usr/share/dbus-1/services/org.velquin.Velquin.service \
         usr/share/metainfo/org.velquin.Velquin.metainfo.xml \
         usr/share/man/man1/velquin.1.gz usr/share/doc/velquin/copyright usr/share/doc/velquin/changelog.Debian.gz \
         usr/share/icons/hicolor/48x48/apps/velquin.png usr/share/icons/hicolor/64x64/apps/velquin.png \
         usr/share/icons/hicolor/128x128/apps/velquin.png usr/share/icons/hicolor/256x256/apps/velquin.png \
         usr/share/icons/hicolor/scalable/apps/velquin.svg; do
  [ -s "$root/$f" ] || fail "missing: /$f"
done
grep -qx 'Exec=/usr/bin/velquin' "$root/usr/share/applications/org.velquin.Velquin.desktop" || fail "menu entry's Exec"
grep -qx 'Exec=/usr/bin/velquin' "$root/usr/share/dbus-1/services/org.velquin.Velquin.service" || fail "service's Exec"
grep -q "release version=\"$version\"" "$root/usr/share/metainfo/org.velquin.Velquin.metainfo.xml" || fail "AppStream version"
zcat "$root/usr/share/man/man1/velquin.1.gz" | grep -q "Velquin $version" || fail "man page version"
zcat "$root/usr/share/doc/velquin/changelog.Debian.gz" | head -1 | grep -qF "velquin ($package_version)" ||
  fail "the changelog's top entry is not this package's"
grep -rq "example\.com" "$root/usr/share" && fail "a placeholder address: $(grep -rl "example\.com" "$root/usr/share")"
dpkg-deb -f "$deb" Depends | grep -q libqt5widgets5 || fail "library dependencies not computed"

# Relations: what X11 does not need is recommended (Qt's Wayland platform); a portal,
# which only a desktop without its own needs, is suggested with a backend for each.
depends=$(dpkg-deb -f "$deb" Depends) recommends=$(dpkg-deb -f "$deb" Recommends) suggests=$(dpkg-deb -f "$deb" Suggests)
[[ "$depends" == *hicolor-icon-theme* ]] || fail "Depends lacks hicolor-icon-theme: $depends"
[[ "$depends" != *qtwayland5* ]] || fail "qtwayland5 is a Depends"
[[ "$recommends" == *qtwayland5* && "$recommends" != *portal* ]] || fail "Recommends: $recommends"
[[ "$suggests" == *"xdg-desktop-portal-wlr | xdg-desktop-portal-gtk | xdg-desktop-portal-kde | xdg-desktop-portal-gnome"* ]] ||
  fail "Suggests lacks a portal backend for each desktop: $suggests"
# Hardened in full: position-independent, read-only relocations bound at start.
for program in "$private/velquin" "$private/velquin-clipboard"; do
  readelf -h "$program" | grep -q 'Type:.*DYN' || fail "$(basename "$program") is not position-independent"
  readelf -d "$program" | grep -q GNU_RELRO || readelf -l "$program" | grep -q GNU_RELRO ||
    fail "$(basename "$program") has no RELRO"
  readelf -d "$program" | grep -Eq 'BIND_NOW|FLAGS_1.*NOW' || fail "$(basename "$program") is not bound now"
done
# The manual's command can be copied as it is: not filled, not hyphenated.
zcat "$root/usr/share/man/man1/velquin.1.gz" | nroff -man -rLL=60n -Tascii 2>/dev/null | col -b > "$work/man.txt"
grep -q "ActivateAction new-capture '\[\]' '{}'" "$work/man.txt" ||
  fail "the manual's gdbus line is broken: $(grep -A1 gdbus "$work/man.txt")"
# ... and its one-line form fits a one-line command field whole.
grep -Eq "^[[:space:]]*gapplication action org.velquin.Velquin new-capture$" "$work/man.txt" ||
  fail "the manual's one-line command is broken: $(grep -A1 gapplication "$work/man.txt")"
grep -q "primary screen" "$work/man.txt" && fail "the manual says Velquin captures only the primary screen"

desktop-file-validate "$root/usr/share/applications/org.velquin.Velquin.desktop" > "$work/dfv.log" 2>&1
[ $? = 0 ] && [ ! -s "$work/dfv.log" ] || fail "desktop-file-validate: $(cat "$work/dfv.log")"
# The project has no homepage of its own yet: AppStream 1.0 asks for one (a warning),
# which is left out rather than filled with a placeholder; earlier ones do not know the tag.
as_checks=(--no-net)
[ "$(appstreamcli --version | sed -n 's/.*version: *\([0-9]*\).*/\1/p')" -ge 1 ] &&
  as_checks+=(--override=url-homepage-missing=info)
appstreamcli validate "${as_checks[@]}" \
  "$root/usr/share/metainfo/org.velquin.Velquin.metainfo.xml" > "$work/as.log" 2>&1 ||
  fail "appstreamcli: $(cat "$work/as.log")"
# Everything lintian says, pedantic and experimental too; each tag left is explained
# in the package's overrides.
lintian --pedantic --display-experimental --fail-on error,warning,info,pedantic,experimental \
  "$deb" > "$work/lintian.log" 2>&1 || fail "lintian: $(cat "$work/lintian.log")"
echo "PASS"
