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
