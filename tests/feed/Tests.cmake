# The job feed model and the job list controller over the loopback backend, and the
# quick-start card where New Jobs hosts it, over the real controller and store.
pellora_test_folder(feed LIBS pellora_fakebackend pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
target_compile_definitions(tests_feed PRIVATE
  QUICK_START_STAGE_QML="${CMAKE_CURRENT_LIST_DIR}/stage/QuickStartStage.qml")
