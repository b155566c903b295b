# The chat engine: framing, events, the reducer, the conversation, the stream and session
# calls against the loopback backend, analytics and the recorded chat.
pellora_test_folder(chat LIBS pellora_fakebackend)
