# The loopback fake backend and the sample backend.
pellora_test_folder(tools LIBS pellora_fakebackend)
target_compile_definitions(tests_tools PRIVATE PELLORA_SAMPLE_BACKEND_PATH="$<TARGET_FILE:pellora-sample-backend>")
add_dependencies(tests_tools pellora-sample-backend)
