# The application profile records and endpoints.
pellora_test_folder(profile LIBS pellora_fakebackend)
