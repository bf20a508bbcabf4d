# The Debian package's version: the program's own (project()), and the package's
# revision of it. A Debian 12 build says so in its revision, so that an archive can
# hold it beside the Debian 13 one.
set(VELQUIN_DEBIAN_REVISION 2)
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_version REGEX "^VERSION_ID=")
  if(os_version STREQUAL "VERSION_ID=\"12\"")
    set(VELQUIN_DEBIAN_REVISION "2~deb12u1")
  endif()
endif()
set(VELQUIN_PACKAGE_VERSION "${PROJECT_VERSION}-${VELQUIN_DEBIAN_REVISION}")
