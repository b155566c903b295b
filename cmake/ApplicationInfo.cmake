# The application information: what the server and the updater read about this build.
set(PELLORA_API_BASE_URL "https://pellora.app" CACHE STRING "Service origin the client talks to")
set(PELLORA_BUNDLE_ID "app.pellora.desktop" CACHE STRING "Application identifier")
# The desktop entry's id (reverse DNS, as the desktop's launchers and software centres want
# it): the installed entry, icon and metainfo are named after it, and the app names its
# windows and notifications with it, so that the desktop matches them to the entry.
set(PELLORA_DESKTOP_ID "app.pellora.Pellora")
set(PELLORA_BUILD_NUMBER "1" CACHE STRING "Build number")
# The mailbox that receives requests for chat access (one plain address, name@host).
set(PELLORA_SUPPORT_MAILBOX "support@pellora.app" CACHE STRING "Support mailbox of the service")
# Software updates: the feed mode ("production" or "canary-baseline") and the feed's address,
# compiled in and never read from settings or the environment. Without both the build has no
# updater. A developer build may name a loopback feed (the sample backend's /appcast.xml).
set(PELLORA_UPDATE_FEED_MODE "" CACHE STRING "Update feed mode: production, canary-baseline or empty (no updater)")
set(PELLORA_UPDATE_FEED_URL "" CACHE STRING "Update feed address (https; empty: no updater)")

# Developer builds let tooling point the app at a loopback backend with --api-base-url
# (the sample backend). Release builds never honour it.
if(CMAKE_BUILD_TYPE STREQUAL "Release")
  set(_override_default OFF)
else()
  set(_override_default ON)
endif()
option(PELLORA_ALLOW_BASE_URL_OVERRIDE "Honour --api-base-url (loopback only)" ${_override_default})

# Product analytics. Events are posted only when a project key is given here at configure
# time (-DPELLORA_ANALYTICS_API_KEY=... -DPELLORA_ANALYTICS_HOST=https://...); no key lives in
# the source, and a build without one never talks to an analytics host.
set(PELLORA_ANALYTICS_API_KEY "" CACHE STRING "Product-analytics project key (empty: no analytics is sent)")
set(PELLORA_ANALYTICS_HOST "" CACHE STRING "Product-analytics host (https)")
