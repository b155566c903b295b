# The network import and screen: the reply records, the upload and the network endpoints
# over the loopback backend, the screen model on a manual clock, the screen's text rules,
# and, in quick/, the import sheet and the network screen over the real objects with a
# runner of their own that hands them `networkWorld`.
pellora_test_folder(network LIBS pellora_fakebackend pellora_sampledata)

qt_add_executable(tst_qml_network network/quick/NetworkQuickMain.cpp network/quick/NetworkScreensWorld.cpp
                  network/quick/NetworkScreensWorld.h ${PELLORA_QUICK_MAIN_SOURCES})
target_include_directories(tst_qml_network PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tst_qml_network PRIVATE pellora_ui pellora_uiplugin pellora_core pellora_coreplugin
                      pellora_fakebackend Qt6::QuickTest Qt6::Network Qt6::Test)
add_test(NAME qml_network COMMAND tst_qml_network -input ${CMAKE_CURRENT_SOURCE_DIR}/network/quick)
set_tests_properties(qml_network PROPERTIES ENVIRONMENT "${PELLORA_TEST_ENV}" TIMEOUT 180)
