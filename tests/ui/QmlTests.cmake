# Qt Quick Test: every tst_*.qml file in this folder and below, run by one executable.
qt_add_executable(tst_qml tst_qml.cpp)
target_link_libraries(tst_qml PRIVATE pellora_ui pellora_uiplugin pellora_core pellora_coreplugin Qt6::QuickTest)
target_compile_definitions(tst_qml PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
add_test(NAME tst_qml COMMAND tst_qml)
set_tests_properties(tst_qml PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 180)
