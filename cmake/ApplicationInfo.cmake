# The application information: what the server and the updater read about this build.
set(PELLORA_API_BASE_URL "https://pellora.app" CACHE STRING "Service origin the client talks to")
set(PELLORA_BUNDLE_ID "app.pellora.desktop" CACHE STRING "Application identifier")
set(PELLORA_BUILD_NUMBER "1" CACHE STRING "Build number")

# Developer builds let tooling point the app at a loopback backend with --api-base-url
# (the sample backend). Release builds never honour it.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(_override_default OFF)
else()
  set(_override_default ON)
endif()
option(PELLORA_ALLOW_BASE_URL_OVERRIDE "Honour --api-base-url (loopback only)" ${_override_default})
