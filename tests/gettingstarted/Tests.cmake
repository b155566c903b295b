# Getting started: the completion bridge's rules, and its screen over a real application
# store with the analytics it sends captured.
pellora_test_folder(gettingstarted LIBS pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
target_compile_definitions(tests_gettingstarted PRIVATE
  BRIDGE_STAGE_QML="${CMAKE_CURRENT_LIST_DIR}/stage/BridgeStage.qml")
