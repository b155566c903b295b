# The voice onboarding: the agent's field filling, the summary records, the flow over a
# scripted call and the loopback backend, and the company resolution.
pellora_test_folder(voiceonboarding LIBS pellora_fakebackend)
