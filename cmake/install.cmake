# Where everything goes, by the GNU conventions (PREFIX/bin, PREFIX/share, ...). The
# program keeps its own files together in a private folder: itself, the clipboard
# keeper and the logo it looks for beside itself.
include(GNUInstallDirs)
set(VELQUIN_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/velquin)
install(TARGETS velquin velquin-clipboard RUNTIME DESTINATION ${VELQUIN_PRIVATE_DIR})
install(FILES resources/logo.png DESTINATION ${VELQUIN_PRIVATE_DIR})

# PREFIX/bin/velquin: a link made here and installed as it is, so the install
# manifest lists it like every other file.
file(RELATIVE_PATH link_target ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/velquin/velquin)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/install-links)
file(CREATE_LINK ${link_target} ${CMAKE_BINARY_DIR}/install-links/velquin SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/install-links/velquin DESTINATION ${CMAKE_INSTALL_BINDIR})

# The menu entry and the D-Bus service start the program through that link, by its
# full path, so they work whether or not PREFIX/bin is on the desktop's PATH: both are
# written for the prefix given at install time.
foreach(entry "org.velquin.Velquin.desktop|${CMAKE_INSTALL_DATADIR}/applications"
              "org.velquin.Velquin.service|${CMAKE_INSTALL_DATADIR}/dbus-1/services")
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 dir)
  install(CODE "
    set(VELQUIN_EXEC \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/velquin\")
    set(target \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${dir}/${name}\")
    # Read by all, whatever the checkout's own modes (a umask of 002 gives 664).
    configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/resources/${name}.in\" \"\${target}\" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${target}\")
    message(STATUS \"Installing: \${target}\")
  ")
endforeach()

# What a software centre reads, the manual page and the icons menus use.
configure_file(resources/org.velquin.Velquin.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/org.velquin.Velquin.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/org.velquin.Velquin.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(resources/velquin.1.in ${CMAKE_BINARY_DIR}/velquin.1 @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/velquin.1.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/velquin.1 > ${CMAKE_BINARY_DIR}/velquin.1.gz
  DEPENDS ${CMAKE_BINARY_DIR}/velquin.1 VERBATIM)
# A packaged revision's changelog is Debian's: changelog.Debian, its top entry this
# package's version.
configure_file(resources/changelog.in ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/changelog.Debian.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/changelog.Debian > ${CMAKE_BINARY_DIR}/changelog.Debian.gz
  DEPENDS ${CMAKE_BINARY_DIR}/changelog.Debian VERBATIM)
add_custom_target(velquin_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/velquin.1.gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/velquin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(size 48 64 128 256)
  install(FILES resources/icons/${size}x${size}/velquin.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES resources/icons/scalable/velquin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The licence and the changelog, where Debian looks for them.
install(FILES resources/copyright ${CMAKE_BINARY_DIR}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# In the Debian package: why lintian's notes on the program's own folder stand.
option(VELQUIN_DEBIAN_PACKAGE "Install what only the Debian package carries" OFF)
if(VELQUIN_DEBIAN_PACKAGE)
  configure_file(resources/lintian-overrides.in ${CMAKE_BINARY_DIR}/lintian-overrides)
  install(FILES ${CMAKE_BINARY_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME velquin)
endif()
