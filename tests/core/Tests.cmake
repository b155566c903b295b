# The shared utilities: tasks, JSON, addresses, the typed store, dates.
pellora_test_folder(core)
