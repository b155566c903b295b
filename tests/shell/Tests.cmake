# The application shell: launch, account catch-up and deletion, routing, the main-window
# coordinator, the entry screens, the sample backend's sign-ins, offscreen screenshots of
# the entry screens (copied to docs/screenshots for the README), and the end-to-end test
# that drives the whole main window over the sample backend (tst_endtoend).
pellora_test_folder(shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/SignedInMainWindow.cpp ${CMAKE_CURRENT_LIST_DIR}/ClockedRequestLog.cpp
  LIBS pellora_sampledata pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
target_compile_definitions(tests_shell PRIVATE SCREENS_DIR="${CMAKE_CURRENT_LIST_DIR}/screens")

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

# The accessibility tree as a screen reader reads it, screen by screen (tst_accessibilitytree):
# an executable of its own, since it tells Qt that a reader is running, which changes how
# every control in the process serves its accessibility.
qt_add_executable(tests_shell_reader ${CMAKE_CURRENT_LIST_DIR}/reader/tst_accessibilitytree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/reader/tst_readerstates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SignedInMainWindow.cpp ${CMAKE_CURRENT_SOURCE_DIR}/harness/ScreenReaderRunning.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/harness/AccessibleTreeWalker.h)
target_link_libraries(tests_shell_reader PRIVATE pellora_test_harness pellora_core Qt6::Test pellora_sampledata
                      pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
target_precompile_headers(tests_shell_reader REUSE_FROM pellora_test_harness)
add_test(NAME tst_accessibilitytree COMMAND tests_shell_reader tst_accessibilitytree)
set_tests_properties(tst_accessibilitytree PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 180)
# A control's state (ticked, unavailable, a password's text) and the texts a screen shows, as
# a reader hears them.
add_test(NAME tst_readerstates COMMAND tests_shell_reader tst_readerstates)
set_tests_properties(tst_readerstates PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 120)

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
