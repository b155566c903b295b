# The realtime voice call's WebRTC stack: GStreamer with webrtcbin and its SDP support.
# Included by src/CMakeLists.txt once pellora_core exists. Only the GStreamer sources see
# its headers, and they stay out of the unity blobs: GLib's headers and Qt's keywords do
# not share a translation unit well.
#
# GStreamer is not linked: voice/GStreamerLibrary opens it when a call first needs it, so
# that a start does not load it and the fifteen libraries it brings. GLib and GObject,
# which its headers' macros call, are linked as usual.
pkg_check_modules(VOICE_GSTREAMER REQUIRED gstreamer-1.0 gstreamer-sdp-1.0 gstreamer-webrtc-1.0)
pkg_check_modules(VOICE_GOBJECT REQUIRED IMPORTED_TARGET gobject-2.0)
file(GLOB _voice_gstreamer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/voice/GStreamer*.cpp)
set_source_files_properties(${_voice_gstreamer_sources} PROPERTIES
  SKIP_UNITY_BUILD_INCLUSION ON
  INCLUDE_DIRECTORIES "${VOICE_GSTREAMER_INCLUDE_DIRS}"
  COMPILE_OPTIONS "${VOICE_GSTREAMER_CFLAGS_OTHER}")
target_link_libraries(pellora_core PUBLIC PkgConfig::VOICE_GOBJECT ${CMAKE_DL_LIBS})
