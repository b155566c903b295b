# The analytics service and client, and the internal diagnostics.
pellora_test_folder(analytics LIBS pellora_fakebackend)
