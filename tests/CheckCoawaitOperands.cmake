# Fails on any co_await under src/, tests/ or tools/ whose operand is not a named object.
# g++ 12 destroys a temporary awaited in place twice (a braced awaiter, a returned task),
# so the operand must outlive the await: `auto task = f(args); co_await task;`.
# Allowed: `co_await name`, `co_await a.b` / `a->b` (a data member), `co_await ns::name`
# and `co_await std::move(name)`. Refused: a call `f(...)` or `x.f()`, a braced
# temporary `T{...}`, a subscript, a parenthesised expression, and `*name` (operator*
# may hand back a temporary; write `auto &task = *name; co_await task;`, which does not
# compile when it would).
# Run by CTest as: cmake -DSOURCE_DIR=<repository> -P CheckCoawaitOperands.cmake
# A single FILE=<path> checks that file alone (to try the rule on a scratch file).
cmake_minimum_required(VERSION 3.25)

set(_id "[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*")
set(_ws "[ \t\r\n]*")

# Replaces each [start, end) span of _text with its newlines only, so lines keep numbers.
function(_blank_span text start end out)
  math(EXPR _len "${end} - ${start}")
  string(SUBSTRING "${text}" 0 ${start} _head)
  string(SUBSTRING "${text}" ${start} ${_len} _span)
  string(SUBSTRING "${text}" ${end} -1 _tail)
  string(REGEX REPLACE "[^\n]" "" _span "${_span}")
  set(${out} "${_head}${_span}${_tail}" PARENT_SCOPE)
endfunction()

# Drops raw strings, string and character literals and comments, which may mention
# co_await without awaiting anything.
function(_strip_code text out)
  # Raw strings first: they may hold quotes and slashes of their own.
  while(text MATCHES "R\"([^( \t\n\\\\\"]*)\\(")
    string(FIND "${text}" "R\"${CMAKE_MATCH_1}(" _start)
    string(FIND "${text}" ")${CMAKE_MATCH_1}\"" _close)
    if(_close LESS _start)
      break()
    endif()
    string(LENGTH ")${CMAKE_MATCH_1}\"" _closeLength)
    math(EXPR _end "${_close} + ${_closeLength}")
    _blank_span("${text}" ${_start} ${_end} text)
  endwhile()
  string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)'" "''" text "${text}")
  string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" text "${text}")
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  while(TRUE)
    string(FIND "${text}" "/*" _start)
    if(_start EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${text}" ${_start} -1 _rest)
    string(FIND "${_rest}" "*/" _close)
    if(_close EQUAL -1)
      string(LENGTH "${text}" _end)
    else()
      math(EXPR _end "${_start} + ${_close} + 2")
    endif()
    _blank_span("${text}" ${_start} ${_end} text)
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Appends "path:line: co_await <operand>" to the list named by out for each refused await.
function(_check_file file out)
  file(READ ${file} _text)
  if(NOT _text MATCHES "co_await")
    return()
  endif()
  # Semicolons would split the text into a CMake list: a control character stands in.
  string(ASCII 1 _semicolon)
  string(REPLACE ";" "${_semicolon}" _text "${_text}")
  _strip_code("${_text}" _text)
  file(RELATIVE_PATH _where ${SOURCE_DIR} ${file})
  set(_line 1)
  set(_found ${${out}})
  while(TRUE)
    string(FIND "${_text}" "co_await" _at)
    if(_at EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${_text}" 0 ${_at} _before)
    string(REGEX MATCHALL "\n" _newlines "${_before}")
    list(LENGTH _newlines _count)
    math(EXPR _line "${_line} + ${_count}")
    math(EXPR _after "${_at} + 8")
    string(SUBSTRING "${_text}" ${_after} -1 _text)
    # Part of a longer name, such as my_co_await or co_awaited.
    if(_before MATCHES "[A-Za-z0-9_]$" OR _text MATCHES "^[A-Za-z0-9_]")
      continue()
    endif()
    string(STRIP "${_text}" _operand)
    string(REGEX REPLACE "^std::move${_ws}\\(${_ws}(${_id})${_ws}\\)" "\\1" _operand "${_operand}")
    set(_named FALSE)
    if(_operand MATCHES "^${_id}(${_ws}(\\.|->)${_ws}${_id})*")
      string(LENGTH "${CMAKE_MATCH_0}" _nameLength)
      string(SUBSTRING "${_operand}" ${_nameLength} -1 _next)
      if(NOT _next MATCHES "^${_ws}[({[<]")
        set(_named TRUE)
      endif()
    endif()
    if(NOT _named)
      string(REGEX MATCH "^[^\n${_semicolon}]*" _shown "${_operand}")
      string(STRIP "${_shown}" _shown)
      list(APPEND _found "${_where}:${_line}: co_await ${_shown}")
    endif()
  endwhile()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

if(FILE)
  set(_files ${FILE})
else()
  file(GLOB_RECURSE _files
    ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp
    ${SOURCE_DIR}/tests/*.h ${SOURCE_DIR}/tests/*.cpp
    ${SOURCE_DIR}/tools/*.h ${SOURCE_DIR}/tools/*.cpp)
endif()
set(_violations)
foreach(_file IN LISTS _files)
  _check_file(${_file} _violations)
endforeach()

if(_violations)
  list(JOIN _violations "\n" _report)
  message(FATAL_ERROR "co_await on an unnamed operand (g++ 12 destroys such a temporary "
    "twice): name it first, `auto task = f(args); co_await task;`\n${_report}")
endif()
message(STATUS "Every co_await awaits a named object")
