# What an installed copy needs besides the binary, laid out where a Linux desktop looks:
# the desktop entry (with the pellora:// handler), the icon in every usual size, the
# AppStream metainfo, the man page, and the copyright and changelog a Debian package
# carries. Sources in packaging/linux; generated files in <build>/packaging.
#
# The desktop ID (PELLORA_DESKTOP_ID, cmake/ApplicationInfo.cmake) names every file here; the
# app names the same entry at start-up (ApplicationInfo::desktopEntryId).
include(GNUInstallDirs)

# The release's date, shown in the metainfo, the man page and the package's changelog:
# set it with the version in project().
set(PELLORA_RELEASE_DATE "2026-12-19")
# Where docs/screenshots is published for software centres (AppStream takes only
# https addresses): one folder per version, so that a release's metainfo keeps showing
# the pictures it shipped with.
set(PELLORA_SCREENSHOT_BASE_URL "${PELLORA_API_BASE_URL}/linux/screenshots/${PROJECT_VERSION}"
    CACHE STRING "https folder where docs/screenshots is published for software centres")
set(PELLORA_PACKAGE_MAINTAINER "Pellora <${PELLORA_SUPPORT_MAILBOX}>")

set(_linux ${PROJECT_SOURCE_DIR}/packaging/linux)
set(_out ${PROJECT_BINARY_DIR}/packaging)
set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/pellora)

# Debian's changelog wants the date as RFC 2822.
execute_process(COMMAND date -u -R -d "${PELLORA_RELEASE_DATE}"
                OUTPUT_VARIABLE PELLORA_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
configure_file(${_linux}/${PELLORA_DESKTOP_ID}.metainfo.xml.in ${_out}/${PELLORA_DESKTOP_ID}.metainfo.xml @ONLY)
configure_file(${_linux}/pellora.1.in ${_out}/pellora.1 @ONLY)
configure_file(${_linux}/changelog.in ${_out}/changelog @ONLY)

# The icon in the sizes desktops ask for, drawn from the SVG at build time; Debian wants
# man pages and changelogs compressed, without a time stamp.
find_program(PELLORA_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(PELLORA_GZIP gzip REQUIRED)
set(_icon_svg ${_linux}/${PELLORA_DESKTOP_ID}.svg)
set(_generated)
foreach(size IN ITEMS 16 22 24 32 48 64 128 256 512)
  set(_png ${_out}/icons/${size}x${size}/${PELLORA_DESKTOP_ID}.png)
  add_custom_command(OUTPUT ${_png}
    COMMAND ${PELLORA_RSVG_CONVERT} --width ${size} --height ${size} --output ${_png} ${_icon_svg}
    DEPENDS ${_icon_svg} VERBATIM)
  list(APPEND _generated ${_png})
  install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
foreach(file IN ITEMS pellora.1 changelog)
  add_custom_command(OUTPUT ${_out}/${file}.gz
    COMMAND ${PELLORA_GZIP} -9 --no-name --force --keep ${_out}/${file}
    DEPENDS ${_out}/${file} VERBATIM)
  list(APPEND _generated ${_out}/${file}.gz)
endforeach()
add_custom_target(pellora_desktop_files ALL DEPENDS ${_generated})

# The window's icon (src/shell/AppMain.cpp), from the library's resources, so that it is
# there in a build tree and in every program that starts the app.
qt_add_resources(pellora_core pellora_icon PREFIX /icons BASE ${_linux} FILES ${_icon_svg})

# The installed binary finds its libraries where the system keeps them: no run path
# (qt_standard_project_setup would give it $ORIGIN/../lib).
set_target_properties(pellora PROPERTIES INSTALL_RPATH "")
install(TARGETS pellora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_linux}/${PELLORA_DESKTOP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_out}/${PELLORA_DESKTOP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_out}/pellora.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_linux}/copyright ${_out}/changelog.gz DESTINATION ${_docdir})
