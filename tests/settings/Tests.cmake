# The settings: their rules, the settings model and the account card against the loopback
# backend on a manual clock, the notification card on a private session bus, and, in
# quick/, the settings screen and the update toast over the real objects with a runner of
# its own that hands them `settingsWorld`. Software updates: the update feed and its request
# policy, the canary token file, the offer rules and the driver, the service's one-shot
# checks over a scripted engine and a manual clock, and the feed engine over the loopback
# fake backend.
pellora_test_folder(settings
  SOURCES ${PROJECT_SOURCE_DIR}/tests/push/PushFixture.h
  LIBS pellora_fakebackend Qt6::DBus Qt6::Quick
  WRAPPED tst_notificationcardbus)
pellora_wrapped_test(settings tst_notificationcardbus ${PROJECT_SOURCE_DIR}/tests/push/run-with-session-bus.sh)

qt_add_executable(tst_qml_settings settings/quick/SettingsQuickMain.cpp settings/quick/SettingsScreensWorld.cpp
                  settings/quick/SettingsScreensWorld.h ${PELLORA_QUICK_MAIN_SOURCES})
target_include_directories(tst_qml_settings PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tst_qml_settings PRIVATE pellora_ui pellora_uiplugin pellora_core pellora_coreplugin
                      pellora_fakebackend Qt6::QuickTest Qt6::Network Qt6::Test)
add_test(NAME qml_settings COMMAND tst_qml_settings -input ${CMAKE_CURRENT_SOURCE_DIR}/settings/quick)
set_tests_properties(qml_settings PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 180)
