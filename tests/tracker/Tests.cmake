# The tracker's records, endpoints, view model and screens over the loopback backend.
pellora_test_folder(tracker LIBS pellora_fakebackend Qt6::Quick)
