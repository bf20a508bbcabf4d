# The Debian package's version: the program's own (project()), and the package's
# revision of it. A Debian 12 build says so in its revision, so that an archive can
# hold it beside the Debian 13 one.
set(VELQUIN_DEBIAN_REVISION 2)
# lintian's notes that only a release's own tools make (an empty line elsewhere).
set(VELQUIN_LINTIAN_RELEASE_NOTES "")
if(EXISTS /etc/os-release)
  file(STRINGS /etc/os-release os_version REGEX "^VERSION_ID=")
  if(os_version STREQUAL "VERSION_ID=\"12\"")
    set(VELQUIN_DEBIAN_REVISION "2~deb12u1")
  else()
    # AppStream 1.0 asks every application for a homepage: Velquin has none of its
    # own yet, and the field is left out rather than filled with a placeholder.
    set(VELQUIN_LINTIAN_RELEASE_NOTES "# AppStream 1.0 asks for a homepage; Velquin has none of its own yet.\nvelquin: appstream-metadata-validation-failed *")
  endif()
endif()
set(VELQUIN_PACKAGE_VERSION "${PROJECT_VERSION}-${VELQUIN_DEBIAN_REVISION}")
