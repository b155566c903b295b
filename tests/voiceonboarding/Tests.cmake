# The voice onboarding: the agent's field filling, the summary records, the flow over a
# scripted call and the loopback backend, and the company resolution.
pellora_test_folder(voiceonboarding LIBS pellora_fakebackend)
target_compile_definitions(tests_voiceonboarding PRIVATE PELLORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
set_tests_properties(tst_voiceonboardingcall PROPERTIES TIMEOUT 180)
