# Installs the build into a scratch root (DESTDIR=DEST, prefix /usr), as the Debian package
# lays it out, and checks the tree as the desktop reads it: the desktop entry and the
# metainfo pass the distribution's validators, the icon is in hicolor in every size, the
# pellora:// handler is found through the desktop database and xdg-mime, and the installed
# binary runs. BUILD is the build tree, ID the desktop ID.
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DEST} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${err}")
endif()
set(share ${DEST}/usr/share)

function(require_tool var name package)
  find_program(${var} ${name})
  if(NOT ${var})
    message(FATAL_ERROR "${name} is missing: install ${package} (scripts/install-deps.sh)")
  endif()
endfunction()
require_tool(DESKTOP_FILE_VALIDATE desktop-file-validate desktop-file-utils)
require_tool(UPDATE_DESKTOP_DATABASE update-desktop-database desktop-file-utils)
require_tool(APPSTREAMCLI appstreamcli appstream)
require_tool(XDG_MIME xdg-mime xdg-utils)

function(run_check what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
  set(check_output "${out}" PARENT_SCOPE)
endfunction()

function(require_file path)
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endfunction()

foreach(path bin/pellora share/applications/${ID}.desktop share/metainfo/${ID}.metainfo.xml
             share/icons/hicolor/scalable/apps/${ID}.svg share/man/man1/pellora.1.gz
             share/doc/pellora/copyright share/doc/pellora/changelog.gz)
  require_file(${DEST}/usr/${path})
endforeach()

set(entry ${share}/applications/${ID}.desktop)
run_check("desktop-file-validate" ${DESKTOP_FILE_VALIDATE} ${entry})
file(STRINGS ${entry} exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=pellora %u")
  message(FATAL_ERROR "the desktop entry starts '${exec}', not the installed pellora with the address")
endif()
file(STRINGS ${entry} icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=${ID}")
  message(FATAL_ERROR "the desktop entry names '${icon}', not the installed icon ${ID}")
endif()

# The metainfo alone, and with the tree it describes (its launchable and icon).
run_check("appstreamcli validate" ${APPSTREAMCLI} validate --no-net ${share}/metainfo/${ID}.metainfo.xml)
run_check("appstreamcli validate-tree" ${APPSTREAMCLI} validate-tree --no-net ${DEST})

# Each PNG is in the folder of its size, and is that size (the IHDR's width and height).
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${share}/icons/hicolor/${size}x${size}/apps/${ID}.png)
  require_file(${png})
  file(READ ${png} header OFFSET 16 LIMIT 8 HEX)
  math(EXPR expected "(${size} << 32) | ${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${expected}" 2 -1 expected)
  string(LENGTH "${expected}" length)
  math(EXPR pad "16 - ${length}")
  string(REPEAT "0" ${pad} zeros)
  if(NOT header STREQUAL "${zeros}${expected}")
    message(FATAL_ERROR "${png} is not ${size} by ${size} pixels (IHDR ${header})")
  endif()
endforeach()

# The browser finds the pellora:// handler as desktops do: through the desktop database
# that dpkg's trigger rebuilds, and through xdg-mime with only this tree's data.
run_check("update-desktop-database" ${UPDATE_DESKTOP_DATABASE} ${share}/applications)
file(READ ${share}/applications/mimeinfo.cache cache)
string(REGEX MATCH "\nx-scheme-handler/pellora=[^\n]*" handler "${cache}")
if(NOT handler STREQUAL "\nx-scheme-handler/pellora=${ID}.desktop;")
  message(FATAL_ERROR "the desktop database names '${handler}' for pellora:// addresses")
endif()
set(home ${DEST}-home)
file(REMOVE_RECURSE ${home})
file(MAKE_DIRECTORY ${home}/config ${home}/data)
run_check("xdg-mime query default" ${CMAKE_COMMAND} -E env --unset=XDG_CURRENT_DESKTOP --unset=DESKTOP_SESSION
          --unset=KDE_FULL_SESSION --unset=GNOME_DESKTOP_SESSION_ID
          XDG_DATA_DIRS=${share} XDG_DATA_HOME=${home}/data XDG_CONFIG_HOME=${home}/config XDG_CONFIG_DIRS=${home}/config
          ${XDG_MIME} query default x-scheme-handler/pellora)
string(STRIP "${check_output}" default)
if(NOT default STREQUAL "${ID}.desktop")
  message(FATAL_ERROR "xdg-mime names '${default}' for pellora:// addresses")
endif()

# The installed binary runs on its own (no path into the build tree).
run_check("the installed pellora --version" ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM
          ${DEST}/usr/bin/pellora --version)
if(NOT check_output MATCHES "^pellora ")
  message(FATAL_ERROR "the installed pellora --version printed: ${check_output}")
endif()
