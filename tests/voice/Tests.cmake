# The voice service calls, their records and the voice answers' preference write; the
# realtime voice session and the job voice assistant over fakes; a loopback call against
# the aiortc peer of tools/voice-peer.
pellora_test_folder(voice LIBS pellora_fakebackend pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
target_compile_definitions(tests_voice PRIVATE PELLORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VOICE_CONTROL_STAGE_QML="${CMAKE_CURRENT_LIST_DIR}/faces/ControlStage.qml")
set_tests_properties(tst_voiceloopback PROPERTIES TIMEOUT 180)
# tst_gstreamerlibrary reads GStreamer's declarations (the library's function table) and
# frees what it made with GStreamer's own SDP library.
pkg_check_modules(VOICE_TEST_GSTREAMER REQUIRED IMPORTED_TARGET gstreamer-1.0 gstreamer-sdp-1.0 gstreamer-webrtc-1.0)
target_link_libraries(tests_voice PRIVATE PkgConfig::VOICE_TEST_GSTREAMER)
