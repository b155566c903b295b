# The favourite-companies step: its rules, the pasted-list bounds, the step over the
# loopback backend and its review rows.
pellora_test_folder(onboardingfavorites LIBS pellora_fakebackend)
