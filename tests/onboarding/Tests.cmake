# Onboarding analytics, completion upload and retry, first-run records and the tour.
pellora_test_folder(onboarding LIBS pellora_fakebackend)
