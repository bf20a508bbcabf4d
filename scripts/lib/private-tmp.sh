# Sourced by the test desktops that run in a mount namespace of their own: gives the
# namespace a /tmp of its own. What the command needs from the old one stays where
# it was (a folder kept for a failure's screenshot, the source and build trees when
# they lie under /tmp, a clone there): each reached through a descriptor opened
# before /tmp is covered, then bound back at its own path.
#   private_tmp PATH...
private_tmp() {
  local tops=() fds=() path top fd i
  for path in "$@"; do
    path=$(readlink -f "$path" 2>/dev/null) || continue
    case $path in
      /tmp/?*) top=/tmp/$(echo "${path#/tmp/}" | cut -d/ -f1) ;;
      *) continue ;;
    esac
    [[ " ${tops[*]} " == *" $top "* ]] || tops+=("$top")
  done
  for top in "${tops[@]}"; do
    exec {fd}< "$top"
    fds+=("$fd")
  done
  mount -t tmpfs -o mode=1777 tmpfs /tmp
  mkdir -m 1777 /tmp/.X11-unix
  for i in "${!tops[@]}"; do
    mkdir -p "${tops[$i]}"
    mount --no-canonicalize --bind "/proc/self/fd/${fds[$i]}" "${tops[$i]}"
    eval "exec ${fds[$i]}<&-"
  done
}

# The desktop's user reaches what its command needs even where the checkout lies in
# a folder it may not enter (root's home, mode 700): the highest such folder on a
# path is covered, in this namespace only, by an empty one it may enter, and the
# path is bound back at its own place. Nothing outside the namespace changes.
#   open_to USER PATH...
open_to() {
  local user=$1 path dir blocked fd
  shift
  for path in "$@"; do
    path=$(readlink -f "$path" 2>/dev/null) || continue
    [ -e "$path" ] || continue
    setpriv --reuid="$user" --regid=nogroup --clear-groups -- test -r "$path" 2> /dev/null && continue
    blocked="" dir=""
    local part
    IFS=/ read -ra parts <<< "${path#/}"
    for part in "${parts[@]}"; do
      dir="$dir/$part"
      [ "$dir" = "$path" ] && break
      if ! setpriv --reuid="$user" --regid=nogroup --clear-groups -- test -x "$dir" 2> /dev/null; then
        blocked=$dir
        break
      fi
    done
    [ -n "$blocked" ] || continue
    exec {fd}< "$path"
    mount -t tmpfs -o mode=755 tmpfs "$blocked"
    mkdir -p "$path"
    mount --no-canonicalize --bind "/proc/self/fd/$fd" "$path"
    eval "exec $fd<&-"
  done
}
