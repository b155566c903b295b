# Getting started: the completion bridge's rules and screen, the checklist's steps, model and
# panel, and the quick-start guide's rules, over a real application store with the analytics
# they send captured (the checklist's import over the loopback backend).
pellora_test_folder(gettingstarted LIBS pellora_ui pellora_uiplugin pellora_coreplugin pellora_fakebackend Qt6::Quick)
target_compile_definitions(tests_gettingstarted PRIVATE
  BRIDGE_STAGE_QML="${CMAKE_CURRENT_LIST_DIR}/stage/BridgeStage.qml"
  CHECKLIST_STAGE_QML="${CMAKE_CURRENT_LIST_DIR}/stage/ChecklistStage.qml")
