# The application shell: launch, account catch-up and deletion, routing, the main-window
# coordinator, the entry screens, the sample backend's sign-ins, offscreen screenshots of
# the entry screens (copied to docs/screenshots for the README), and the end-to-end test
# that drives the whole main window over the sample backend (tst_endtoend, a test per case).
# The X11 panel of the windows' test under a window manager talks to the X server itself.
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)
pellora_test_folder(shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SignedInMainWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/ClockedRequestLog.cpp
          ${CMAKE_CURRENT_LIST_DIR}/X11StrutPanel.cpp
  LIBS pellora_sampledata pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick PkgConfig::XCB
  WRAPPED tst_windowfit tst_portalfiledialogs tst_endtoend)
target_compile_definitions(tests_shell PRIVATE SCREENS_DIR="${CMAKE_CURRENT_LIST_DIR}/screens")

# Each end-to-end case alone, in a process of its own (tst_endtoend_<case>): a case that
# leaned on what an earlier one left (a sign-in, a route, a tip closed) fails here rather
# than passing in the suite's order only. Side by side they share nothing: each process has
# its own sample backend on a free port, and folders of its own. The cases are the suite's
# slots, read again whenever the suite changes.
set(_endtoend ${CMAKE_CURRENT_LIST_DIR}/tst_endtoend.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_endtoend})
file(READ ${_endtoend} _endtoend_source)
string(REGEX MATCH "private slots:(.*)\nprivate:" _endtoend_slots "${_endtoend_source}")
string(REGEX MATCHALL "void [A-Za-z0-9_]+\\(\\)" _endtoend_slots "${CMAKE_MATCH_1}")
foreach(_slot IN LISTS _endtoend_slots)
  string(REGEX REPLACE "void ([A-Za-z0-9_]+).*" "\\1" _case "${_slot}")
  if(_case MATCHES "^(initTestCase|init|cleanup|cleanupTestCase)$|_data$")
    continue()
  endif()
  string(REGEX REPLACE "(XDG_[A-Z]+_HOME=[^;]+)" "\\1/endtoend/${_case}" _env "${PELLORA_TEST_ENV}")
  add_test(NAME tst_endtoend_${_case} COMMAND tests_shell tst_endtoend ${_case})
  set_tests_properties(tst_endtoend_${_case} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 120)
endforeach()

# The app as `pellora` runs it, for a user whose sign-in is stored (tst_signedinscreenshot).
qt_add_executable(pellora_signed_in_host ${CMAKE_CURRENT_LIST_DIR}/SignedInLaunchHost.cpp)
target_link_libraries(pellora_signed_in_host PRIVATE pellora_ui pellora_uiplugin pellora_core pellora_coreplugin)
target_compile_definitions(tests_shell PRIVATE PELLORA_SIGNED_IN_HOST="$<TARGET_FILE:pellora_signed_in_host>")
add_dependencies(tests_shell pellora_signed_in_host)

# The application starts and renders its main window offscreen.
# The app talks to a loopback address where nothing listens (where the build allows one), so
# that its start reaches for no service on the network.
if(PELLORA_ALLOW_BASE_URL_OVERRIDE)
  set(_screenshot_origin -DORIGIN=http://127.0.0.1:1)
endif()
add_test(NAME app_screenshot
  COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:pellora> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/screenshot.png
          ${_screenshot_origin} -P ${CMAKE_CURRENT_LIST_DIR}/CheckScreenshot.cmake)
set_tests_properties(app_screenshot PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 60)

# The accessibility tree as a screen reader reads it, screen by screen (tst_accessibilitytree, tst_tabstops):
# an executable of its own, since it tells Qt that a reader is running, which changes how
# every control in the process serves its accessibility.
qt_add_executable(tests_shell_reader ${CMAKE_CURRENT_LIST_DIR}/reader/tst_accessibilitytree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/tst_tabstops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/tst_readerstates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/tst_readerdialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/tst_statetable.cpp ${CMAKE_CURRENT_LIST_DIR}/reader/ScreenStateProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/SleepWatchClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClockedRequestLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SignedInMainWindow.cpp ${CMAKE_CURRENT_SOURCE_DIR}/harness/ScreenReaderRunning.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/harness/AccessibilityEventTap.cpp ${CMAKE_CURRENT_SOURCE_DIR}/harness/AccessibleTreeWalker.h)
target_link_libraries(tests_shell_reader PRIVATE pellora_test_harness pellora_core Qt6::Test pellora_sampledata
                      pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
target_precompile_headers(tests_shell_reader REUSE_FROM pellora_test_harness)
add_test(NAME tst_accessibilitytree COMMAND tests_shell_reader tst_accessibilitytree)
set_tests_properties(tst_accessibilitytree PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 180)
# Every Tab stop of every screen as a reader meets it (tst_tabstops), in the same executable.
add_test(NAME tst_tabstops COMMAND tests_shell_reader tst_tabstops)
set_tests_properties(tst_tabstops PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 300)
# A control's state (ticked, unavailable, a password's text) and the texts a screen shows, as
# a reader hears them.
add_test(NAME tst_readerstates COMMAND tests_shell_reader tst_readerstates)
set_tests_properties(tst_readerstates PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 120)
# The dialogs and notices as a reader meets them: named by their titles, a modal one alone in
# the tree, no notification without words.
add_test(NAME tst_readerdialogs COMMAND tests_shell_reader tst_readerdialogs)
set_tests_properties(tst_readerdialogs PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 120)

# Every screen state in one table (tst_statetable), a test per group of rows: each group in a
# process of its own, its rows one after another, so CTest runs the groups side by side. The
# rows are read from the table whenever it changes.
set(_statetable ${CMAKE_CURRENT_LIST_DIR}/reader/tst_statetable.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_statetable})
file(READ ${_statetable} _statetable_source)
string(REGEX MATCHALL "\\{QStringLiteral\\(\"[a-z]+/[a-z-]+\"\\)" _statetable_rows "${_statetable_source}")
set(_statetable_groups)
foreach(_row IN LISTS _statetable_rows)
  string(REGEX REPLACE ".*\"([a-z]+)/([a-z-]+)\".*" "\\1" _group "${_row}")
  string(REGEX REPLACE ".*\"([a-z]+/[a-z-]+)\".*" "\\1" _name "${_row}")
  list(APPEND _statetable_groups ${_group})
  list(APPEND _statetable_${_group} everyState:${_name})
endforeach()
list(REMOVE_DUPLICATES _statetable_groups)
foreach(_group IN LISTS _statetable_groups)
  string(REGEX REPLACE "(XDG_[A-Z]+_HOME=[^;]+)" "\\1/statetable/${_group}" _env "${PELLORA_TEST_ENV}")
  add_test(NAME tst_statetable_${_group} COMMAND tests_shell_reader tst_statetable ${_statetable_${_group}})
  set_tests_properties(tst_statetable_${_group} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 300)
endforeach()
add_test(NAME tst_statetable_surfaces COMMAND tests_shell_reader tst_statetable everySurfaceHasAState)
set_tests_properties(tst_statetable_surfaces PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 60)

# `pellora --help` and `--version` answer without a display.
add_test(NAME app_command_line
  COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:pellora> -DVERSION=${PROJECT_VERSION}
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckCommandLine.cmake)
set_tests_properties(app_command_line PROPERTIES TIMEOUT 60)

# `cmake --install` lays out what the desktop reads, and the distribution's validators pass.
add_test(NAME install_tree
  COMMAND ${CMAKE_COMMAND} -DBUILD=${PROJECT_BINARY_DIR} -DDEST=${CMAKE_CURRENT_BINARY_DIR}/install-root
          -DID=${PELLORA_DESKTOP_ID} -P ${CMAKE_CURRENT_LIST_DIR}/CheckInstall.cmake)
set_tests_properties(install_tree PROPERTIES TIMEOUT 120)

# The app renders its window natively on a headless Wayland compositor.
add_test(NAME app_wayland
  COMMAND ${CMAKE_COMMAND} -DAPP=$<TARGET_FILE:pellora> -DOUT=${CMAKE_CURRENT_BINARY_DIR}/wayland-screenshot.png
          -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/wayland ${_screenshot_origin} -P ${CMAKE_CURRENT_LIST_DIR}/CheckWayland.cmake)
set_tests_properties(app_wayland PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 120)

# The main, settings and tour windows under a real window manager (openbox on Xvfb), on the
# small desktops people have: 1280 × 720 with a panel, 1366 × 768, and 2560 × 1440 at 2× with a
# panel (64 device pixels, 32 at that scale). A run of the suite per desktop.
foreach(_desktop IN ITEMS 1280x720:1:32:1280x720_panel 1366x768:1:0:1366x768 2560x1440:2:64:2560x1440_2x)
  string(REPLACE ":" ";" _desktop ${_desktop})
  list(GET _desktop 0 _size)
  list(GET _desktop 1 _scale)
  list(GET _desktop 2 _panel)
  list(GET _desktop 3 _name)
  add_test(NAME tst_windowfit_${_name}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-under-window-manager.sh ${_size} ${_scale} ${_panel}
            $<TARGET_FILE:tests_shell> tst_windowfit)
  set_tests_properties(tst_windowfit_${_name} PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 120)
endforeach()

# A session bus that takes connections and never answers them: the first window still shows
# (`--startup-time`, developer builds), without the keyring, and a second launch hands its
# address over before it asks the bus anything.
if(PELLORA_ALLOW_BASE_URL_OVERRIDE)
  add_test(NAME app_stopped_session_bus
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-on-stopped-session-bus.sh $<TARGET_FILE:pellora>)
  set_tests_properties(app_stopped_session_bus PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 120)
endif()

# The real app as a screen reader meets it: on a private accessibility bus (at-spi2-core), a
# client that asks each event's source what a reader asks drives it by the keys from the
# e-mail sign-in through a new account's onboarding, every section and Sign Out; a crash, a
# node with the keys that its parent does not list, or a notice told without its words fails it.
if(PELLORA_ALLOW_BASE_URL_OVERRIDE)
  add_test(NAME app_reader_client
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-with-reader-client.sh $<TARGET_FILE:pellora>
            $<TARGET_FILE:pellora-sample-backend> ${CMAKE_CURRENT_LIST_DIR}/reader-client.py)
  # The longest test of the suite: started first (COST), with room for a loaded machine.
  set_tests_properties(app_reader_client PROPERTIES TIMEOUT 600 COST 10000)
endif()

# The file dialogs through a running xdg-desktop-portal with its GTK backend, on Xvfb.
pellora_wrapped_test(shell tst_portalfiledialogs ${CMAKE_CURRENT_LIST_DIR}/run-with-file-chooser-portal.sh)

# The package's build compiles what it ships, with Debian's hardening, and the package depends
# on what the app needs at run time (configured only: CI packs its test build).
add_test(NAME package_build
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DSCRATCH=${CMAKE_CURRENT_BINARY_DIR}/package-build
          -P ${CMAKE_CURRENT_LIST_DIR}/CheckPackageBuild.cmake)
set_tests_properties(package_build PROPERTIES TIMEOUT 120)
