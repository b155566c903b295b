# Preferences, browse filters, their tips and uploads.
pellora_test_folder(preferences LIBS pellora_fakebackend)
