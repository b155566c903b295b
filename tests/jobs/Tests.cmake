# Job records, vocabularies, formatters, feed queries and the job endpoints.
pellora_test_folder(jobs LIBS pellora_fakebackend)
target_compile_definitions(tests_jobs PRIVATE MODELS_FIXTURES_DIR="${CMAKE_CURRENT_LIST_DIR}/fixtures")
