# The application store, its syncs, apply-confirmation prompts and toasts.
pellora_test_folder(state LIBS pellora_fakebackend)
