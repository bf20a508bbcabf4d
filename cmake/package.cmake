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
# Spanish texts, the icon theme its icons go into. Recommended: Qt's Wayland platform
# (a native window on any Wayland desktop), gdbus for the menu entry's actions, and
# the fonts the buttons are drawn in. Only suggested: a screenshot portal and a
# backend. GNOME and Plasma bring their own, wlroots desktops (sway...) are copied
# directly and X11 is grabbed: recommended, they made a user of any desktop install
# 114 packages more (386 with recommends against 272 now, and 101 without; Debian 13).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, qttranslations5-l10n, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qtwayland5, libglib2.0-bin, fonts-dejavu-core, fonts-noto-color-emoji")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-desktop-portal, xdg-desktop-portal-wlr | xdg-desktop-portal-gtk | xdg-desktop-portal-kde | xdg-desktop-portal-gnome")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
