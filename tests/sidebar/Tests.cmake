# The sidebar: sections, folder counts, the sidebar model with its count loading.
pellora_test_folder(sidebar LIBS pellora_fakebackend)
