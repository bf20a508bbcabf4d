# How a new mount namespace keeps its mounts to itself: "private"; or, where "/" is
# no mount point (a plain chroot, some containers) and unshare cannot change it,
# "unchanged": the namespace keeps the propagation it was given, which is private
# wherever the host's own mounts are (as in Debian's containers and chroots made
# on such hosts). Every mount a session makes lives in its namespace and ends with it.
mount_propagation() {
  if unshare --mount --propagation private -- true 2> /dev/null; then
    echo private
  else
    echo unchanged
  fi
}
