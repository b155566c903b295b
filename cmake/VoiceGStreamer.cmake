# The realtime voice call's WebRTC stack: GStreamer with webrtcbin and its SDP support.
# Included by src/CMakeLists.txt once pellora_core exists. Only the GStreamer sources see
# its headers, and they stay out of the unity blobs: GLib's headers and Qt's keywords do
# not share a translation unit well.
pkg_check_modules(VOICE_GSTREAMER REQUIRED gstreamer-1.0 gstreamer-sdp-1.0 gstreamer-webrtc-1.0)
file(GLOB _voice_gstreamer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/voice/GStreamer*.cpp)
set_source_files_properties(${_voice_gstreamer_sources} PROPERTIES
  SKIP_UNITY_BUILD_INCLUSION ON
  INCLUDE_DIRECTORIES "${VOICE_GSTREAMER_INCLUDE_DIRS}"
  COMPILE_OPTIONS "${VOICE_GSTREAMER_CFLAGS_OTHER}")
target_link_libraries(pellora_core PUBLIC ${VOICE_GSTREAMER_LINK_LIBRARIES})
