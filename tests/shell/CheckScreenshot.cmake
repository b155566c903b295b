# Runs `pellora --screenshot OUT` and checks that a non-empty PNG was written and that the
# run printed no QML warning (a TypeError, ReferenceError, read-only write, binding loop or
# failed import in a screen fails the test).
# ORIGIN, when given, is the service origin the app talks to (--api-base-url).
file(REMOVE ${OUT})
set(origin_args)
if(ORIGIN)
  set(origin_args --api-base-url ${ORIGIN})
endif()
execute_process(COMMAND ${APP} --screenshot ${OUT} ${origin_args} RESULT_VARIABLE rc TIMEOUT 45
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "pellora --screenshot exited with ${rc}\n${err}")
endif()
string(REGEX MATCHALL "[^\n]*(qrc:/[^\n]*\\.qml|file://[^\n]*\\.qml|TypeError|ReferenceError|Binding loop|read-only property|is not installed|is not a type)[^\n]*" warnings "${out}\n${err}")
if(warnings)
  string(REPLACE ";" "\n" warnings "${warnings}")
  message(FATAL_ERROR "QML warnings while rendering:\n${warnings}")
endif()
file(SIZE ${OUT} size)
if(size LESS 1000)
  message(FATAL_ERROR "screenshot is missing or empty (${size} bytes)")
endif()
file(READ ${OUT} magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "screenshot is not a PNG")
endif()
