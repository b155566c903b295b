# Job detail's connections and outreach: the pure text rules and the brief formatter, the
# people list and the per-person action models over the loopback backend on a manual clock,
# and, in quick/, the section, rows, sheets and the import prompt over the real objects with
# a runner of their own that hands them `connectionsWorld`.
pellora_test_folder(connections LIBS pellora_fakebackend)

qt_add_executable(tst_qml_connections connections/quick/ConnectionsQuickMain.cpp
                  connections/quick/ConnectionsScreensWorld.cpp connections/quick/ConnectionsScreensWorld.h
                  ${PELLORA_QUICK_MAIN_SOURCES})
target_include_directories(tst_qml_connections PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tst_qml_connections PRIVATE pellora_ui pellora_uiplugin pellora_core pellora_coreplugin
                      pellora_fakebackend Qt6::QuickTest Qt6::Network Qt6::Test)
add_test(NAME qml_connections COMMAND tst_qml_connections -input ${CMAKE_CURRENT_SOURCE_DIR}/connections/quick)
set_tests_properties(qml_connections PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 180)
