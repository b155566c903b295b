# The feature tour: its steps and flow over an in-memory store, the windows its keys belong
# to, the keyboard practice driven by real key presses, and the logo artwork; in quick/, its
# Qt Quick tests over the real controller, an in-memory store and analytics capture, with a
# runner of their own that hands them `tourWorld`.
pellora_test_folder(tour LIBS pellora_fakebackend Qt6::Quick)

qt_add_executable(tst_qml_tour tour/quick/TourQuickMain.cpp tour/quick/TourWorld.cpp tour/quick/TourWorld.h
                  ${PELLORA_QUICK_MAIN_SOURCES})
target_include_directories(tst_qml_tour PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tst_qml_tour PRIVATE pellora_ui pellora_uiplugin pellora_core pellora_coreplugin
                      pellora_fakebackend Qt6::QuickTest Qt6::Network Qt6::Test)
add_test(NAME qml_tour COMMAND tst_qml_tour -input ${CMAKE_CURRENT_SOURCE_DIR}/tour/quick)
set_tests_properties(qml_tour PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 180)
