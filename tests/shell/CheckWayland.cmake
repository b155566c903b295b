# Runs `pellora --screenshot OUT` as a client of a headless Wayland compositor (weston) and
# checks that it rendered its window there natively: the Wayland platform plugin, no X
# server (DISPLAY unset, weston without XWayland). Weston starts the app itself once it
# listens ([autolaunch]) and quits when the app exits.
# APP is the binary, OUT the picture, SCRATCH a folder of its own; ORIGIN, when given, the
# service origin (--api-base-url), as for the offscreen screenshot.
find_program(WESTON weston)
if(NOT WESTON)
  message(FATAL_ERROR "weston is missing: install weston (scripts/install-deps.sh)")
endif()
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/runtime)
file(CHMOD ${SCRATCH}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(REMOVE ${OUT})
set(origin_args)
if(ORIGIN)
  set(origin_args "--api-base-url '${ORIGIN}'")
endif()

# Qt 6.4's Wayland text input reads the seat's keyboard, and a headless compositor has no
# seat: the test runs without an input method (QT_IM_MODULE), as no desktop session would.
file(WRITE ${SCRATCH}/client.sh "#!/bin/sh
unset DISPLAY
QT_QPA_PLATFORM=wayland QT_IM_MODULE=none QT_LOGGING_RULES=qt.qpa.wayland=true \\
  '${APP}' --screenshot '${OUT}' ${origin_args} > '${SCRATCH}/client.log' 2>&1
echo $? > '${SCRATCH}/client.status'
")
file(CHMOD ${SCRATCH}/client.sh PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(WRITE ${SCRATCH}/weston.ini "[core]\nshell=desktop-shell.so\n\n[autolaunch]\npath=${SCRATCH}/client.sh\nwatch=true\n")

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY XDG_RUNTIME_DIR=${SCRATCH}/runtime
          ${WESTON} --backend=headless-backend.so --config=${SCRATCH}/weston.ini --socket=pellora-test
          --width=1280 --height=900 --idle-time=0 --log=${SCRATCH}/weston.log
  RESULT_VARIABLE rc TIMEOUT 90)
if(NOT EXISTS ${SCRATCH}/client.status)
  file(READ ${SCRATCH}/weston.log log)
  message(FATAL_ERROR "weston did not run the app (${rc}):\n${log}")
endif()
file(READ ${SCRATCH}/client.status status)
string(STRIP "${status}" status)
file(READ ${SCRATCH}/client.log client_log)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "pellora on Wayland exited with ${status}:\n${client_log}")
endif()
file(READ ${SCRATCH}/weston.log weston_log)
if(weston_log MATCHES "[Xx][Ww]ayland")
  message(FATAL_ERROR "weston started XWayland:\n${weston_log}")
endif()
# The window was a Wayland surface of its own (an xdg-shell toplevel).
if(NOT client_log MATCHES "Using the 'xdg-shell' shell integration")
  message(FATAL_ERROR "pellora made no Wayland window:\n${client_log}")
endif()
file(READ ${OUT} magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "no screenshot was written on Wayland:\n${client_log}")
endif()
