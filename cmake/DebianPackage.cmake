# The Debian package, made by CPack's DEB generator from this build tree:
#   cpack --config <build>/CPackConfig.cmake -G DEB      (scripts/build-package.sh)
# CPack rather than a debian/ folder: it packs what `cmake --install` lays out from the
# build that already exists (CI packs its test build without building again), takes the
# version from project(), and asks dpkg-shlibdeps for the libraries the binary links; a
# debian/ folder would build the tree a second time through debhelper.
#
# dpkg's triggers refresh the desktop database, the icon cache and the man-db index when
# files land in their folders, so the package has no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pellora)
set(CPACK_PACKAGE_VENDOR Pellora)
set(CPACK_PACKAGE_CONTACT "${PELLORA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop client of the Pellora job-search service")
# Lines of at most 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION "Follow the companies you care about, triage a steady feed of their new job
postings, track applications from first look to offer, and get help from the
assistants. A Pellora account is needed: signing in happens in the browser.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PELLORA_API_BASE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the app loads at run time without linking it, so dpkg-shlibdeps cannot see it:
# the QML modules its screens import, Qt's window-system, image and theme plugins, its
# fonts, and GStreamer (opened when a voice call starts) with the elements a call uses.
set(_runtime_depends
  # QML modules: QtQuick, Layouts, Controls.Basic, Templates, Shapes, Dialogs (and the
  # folder model and window module Qt's own file dialog imports), Qt5Compat effects, the
  # Qt.labs table models, and what QtQml brings.
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtqml-models
  qml6-module-qtquick qml6-module-qtquick-layouts qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-shapes qml6-module-qtquick-dialogs
  qml6-module-qtquick-window qml6-module-qt-labs-folderlistmodel
  qml6-module-qt5compat-graphicaleffects qml6-module-qt-labs-qmlmodels
  # X11 and Wayland windows; SVG logos and the icon; the desktop's file dialogs through
  # the XDG desktop portal.
  qt6-qpa-plugins qt6-wayland libqt6svg6 qt6-xdgdesktopportal-platformtheme
  fonts-inter fonts-material-design-icons-iconfont
  libgstreamer1.0-0 libgstreamer-plugins-base1.0-0 libgstreamer-plugins-bad1.0-0
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-nice
  # The service is reached over HTTPS only: TLS checks it against the system's certificate
  # authorities. Sign-in happens in the browser, which Qt opens with xdg-open (and so do
  # the job pages and every other outside address).
  ca-certificates xdg-utils)
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${_runtime_depends})
# The account's credentials live in the session's Secret Service (GNOME Keyring, or
# KeePassXC's); gio starts a desktop assistant from its entry.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | keepassxc, libglib2.0-bin")

include(CPack)
