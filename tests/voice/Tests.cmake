# The voice service calls, their records and the voice answers' preference write.
pellora_test_folder(voice LIBS pellora_fakebackend)
