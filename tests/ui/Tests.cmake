# The UI kit: colours, symbols, cached images, reveal coordination, and the gallery.
pellora_test_folder(ui LIBS pellora_fakebackend pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
target_compile_definitions(tests_ui PRIVATE GALLERY_QML="${CMAKE_CURRENT_LIST_DIR}/gallery/Gallery.qml")
# tst_fontconfiguration asks fontconfig itself what the start-up's configuration offers.
target_link_libraries(tests_ui PRIVATE Fontconfig::Fontconfig)
