# A Debian package of the install above: scripts/package runs cpack on it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velquin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELQUIN_DEBIAN_REVISION})
set(CPACK_PACKAGE_VENDOR Tessaline)
set(CPACK_PACKAGE_CONTACT "Tessaline <velquin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "screen-snipping tool with mark-up")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Velquin captures part of the screen: a dragged rectangle, a
free-form outline, one cell of a 3 x 3 grid or the whole screen,
optionally after a delay. Mark it up with a pen, a highlighter, an
eraser, arrows, lines, rectangles, ellipses, a cover that hides for
good, numbered steps and text; pick marks up again to move, resize,
restyle or delete them, with undo and redo. Pass it on: to the
clipboard, to a PNG, JPEG or BMP file, to the mail program or the
image viewer. It waits in the system tray and works on X11 and Wayland
desktops. Its interface is in Spanish.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Beyond the libraries dpkg-shlibdeps finds: the opener for mail and print, Qt's
# Spanish texts, the icon theme its icons go into. On Wayland: Qt's Wayland platform
# and a screenshot portal with a backend for the desktop at hand (X11 needs neither).
# A desktop with its own backend satisfies the group already; where none is there,
# apt takes the first, so the lightest goes first (measured on a minimal Debian 12:
# -wlr 114 packages, -gtk 140, -kde 409, -gnome 951, which brings GNOME itself).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, qttranslations5-l10n, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qtwayland5, xdg-desktop-portal, xdg-desktop-portal-wlr | xdg-desktop-portal-gtk | xdg-desktop-portal-kde | xdg-desktop-portal-gnome, libglib2.0-bin, fonts-dejavu-core, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
