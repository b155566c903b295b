# Runs `pellora --help` and `pellora --version` with no display and no platform chosen, as
# a terminal or a package check would: each must print its text and exit 0 without
# starting the GUI. VERSION is the project's version.
foreach(option --help --version)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY --unset=WAYLAND_DISPLAY
            --unset=XDG_SESSION_TYPE ${APP} ${option}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pellora ${option} exited with ${rc}\n${out}${err}")
  endif()
  set(text_${option} "${out}")
endforeach()
if(NOT text_--help MATCHES "^Usage: pellora .*--screenshot FILE.*pellora://")
  message(FATAL_ERROR "pellora --help printed:\n${text_--help}")
endif()
if(NOT text_--version MATCHES "^pellora ${VERSION} ")
  message(FATAL_ERROR "pellora --version printed:\n${text_--version}")
endif()

# An --api-base-url the build does not take (a release build takes none, a developer build a
# loopback one only) is refused the same way, before the display is needed.
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=QT_QPA_PLATFORM --unset=DISPLAY --unset=WAYLAND_DISPLAY
          --unset=XDG_SESSION_TYPE ${APP} --api-base-url https://example.com
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 20)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--api-base-url (is not available in release builds|accepts only a loopback)")
  message(FATAL_ERROR "pellora --api-base-url https://example.com exited with ${rc}\n${out}${err}")
endif()
