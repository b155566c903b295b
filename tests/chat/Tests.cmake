# The chat engine: framing, events, the reducer, the conversation, the stream and session
# calls against the loopback backend, analytics, the recorded chat, and the sample
# backend's chat (a header of its own).
pellora_test_folder(chat LIBS pellora_fakebackend)
target_include_directories(tests_chat PRIVATE ${PROJECT_SOURCE_DIR}/tools/sample-backend)
