# Warnings, ccache and the optional sanitizers, shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

add_compile_options(-Wall -Wextra)

if(PELLORA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# QCoro needs coroutine support switched on in g++ 12.
add_compile_options(-fcoroutines)

# Precompiled Qt headers for a target: keeps the build quick as it grows.
function(pellora_precompile target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QList> <QtCore/QHash>
    <QtCore/QJsonObject> <QtCore/QJsonArray> <QtCore/QJsonDocument>
    <QtCore/QDateTime> <QtCore/QUrl> <QtCore/QPointer>
    <optional> <variant> <functional> <memory>)
endfunction()
