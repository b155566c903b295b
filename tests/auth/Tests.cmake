# Sign-in: the authentication service, browser sessions, invitations, the keychain.
pellora_test_folder(auth LIBS pellora_fakebackend Qt6::Concurrent WRAPPED tst_secretservicekeychain)
# Against a real Secret Service inside a private session bus; skips where none can start.
# Never run directly, so that it cannot reach the keyring of the user running the tests.
pellora_wrapped_test(auth tst_secretservicekeychain ${CMAKE_CURRENT_LIST_DIR}/run-with-secret-service.sh)
