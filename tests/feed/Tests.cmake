# The job feed model and the job list controller over the loopback backend.
pellora_test_folder(feed LIBS pellora_fakebackend Qt6::Quick)
