# The application profile records and endpoints; the resume preview over the real QML module.
pellora_test_folder(profile LIBS pellora_fakebackend pellora_sampledata pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
