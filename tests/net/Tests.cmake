# The REST client: pipeline, errors, caches, token state, refresh and sign-out clean-up.
pellora_test_folder(net LIBS pellora_fakebackend)
