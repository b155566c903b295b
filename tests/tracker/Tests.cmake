# The tracker's records, endpoints, view model and screens over the loopback backend, and
# its endpoints over the sample backend (whose data it compiles in).
pellora_test_folder(tracker
  LIBS pellora_sampledata Qt6::Quick)
