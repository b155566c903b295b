# The job detail pane: its view model, screen rules and single-key triage over the loopback backend.
pellora_test_folder(jobdetail LIBS pellora_fakebackend Qt6::Quick)
