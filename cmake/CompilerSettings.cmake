# Warnings, ccache and the optional sanitizers, shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # Shared by every clone on the machine: ccache hashes the paths under the clone relative
  # to it (base dir), and the compiler writes them relative into the debug info and
  # __FILE__ (prefix map), so a build in a second clone hits what the first one cached.
  # Precompiled headers are cached only with the sloppiness named here (ccache cannot see
  # their macros); generated sources are newer than the build's start, which the mtime and
  # ctime sloppiness lets ccache cache too.
  set(CMAKE_CXX_COMPILER_LAUNCHER
    ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CCACHE_PROGRAM})
  add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
endif()

add_compile_options(-Wall -Wextra)
# g++ warns for every coroutine frame of a task started with a lambda from an unnamed
# namespace (the frame type has linkage, the lambda not); the frames never cross a
# translation unit, so the warning only buries the ones that matter.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-subobject-linkage)
endif()

if(PELLORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# QCoro needs coroutine support switched on in g++ 12 (clang has it with C++20).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-fcoroutines)
endif()

# The fuzz tree (clang only): every library is built with libFuzzer's coverage and the
# sanitizers, so the fuzz targets that link them find faults anywhere in the code they reach.
# clang 14 cannot emit UBSan's function-type check for the split parts of a coroutine
# ("Cannot represent a difference across sections"), so that one check is left out.
if(PELLORA_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# clang stamps its precompiled headers with the time they were built, which ccache cannot
# cache.
if(CCACHE_PROGRAM AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# Precompiled Qt headers for a target: keeps the build quick as it grows.
function(pellora_precompile target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash>
    <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonDocument>
    <QtCore/QDateTime> <QtCore/QUrl> <QtCore/QPointer>
    <optional> <variant> <functional> <memory>)
endfunction()

# Unity builds: one compiler run for a batch of sources, which saves most of the header
# parsing of a large target. Off with -DPELLORA_UNITY=OFF to find a file that does not
# compile on its own.
option(PELLORA_UNITY "Build the libraries and tests as unity batches" ON)
function(pellora_unity target)
  if(PELLORA_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# lld links the test executables several times faster than the default linker.
find_program(PELLORA_LLD ld.lld)
# The executables' debug information is written compressed: every test and fuzz target links
# the whole client, and uncompressed a Debug tree takes over 10 GB, more than a small CI disk
# has to spare. gdb, valgrind and perf read the compressed sections as they are.
if(PELLORA_LLD)
  add_link_options(-fuse-ld=lld $<$<NOT:$<CONFIG:Release>>:-Wl,--compress-debug-sections=zlib>)
endif()
