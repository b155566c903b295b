# The chat screens: their C++ rules (predicates, composer budget, confirm countdown, cards,
# the timeline's follow rule) and, in quick/, their Qt Quick tests over the real chat
# objects and the loopback backend, with a runner of their own that hands them `chatWorld`.
pellora_test_folder(chatscreens LIBS pellora_fakebackend)

qt_add_executable(tst_qml_chatscreens chatscreens/quick/ChatQuickMain.cpp chatscreens/quick/ChatScreensWorld.cpp
                   chatscreens/quick/ChatScreensWorld.h ${PELLORA_QUICK_MAIN_SOURCES})
target_include_directories(tst_qml_chatscreens PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tst_qml_chatscreens PRIVATE pellora_ui pellora_uiplugin pellora_core pellora_coreplugin
                      pellora_fakebackend Qt6::QuickTest Qt6::Network Qt6::Test)
add_test(NAME qml_chatscreens COMMAND tst_qml_chatscreens -input ${CMAKE_CURRENT_SOURCE_DIR}/chatscreens/quick)
set_tests_properties(qml_chatscreens PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 180)
