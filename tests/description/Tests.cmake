# Job descriptions: formatting, sanitising, sponsorship evidence, sharing and distribution.
pellora_test_folder(description LIBS pellora_fakebackend Qt6::Quick)
