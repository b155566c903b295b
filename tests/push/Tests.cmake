# Push notifications, desktop notifications and the installation identity, against the
# loopback fake backend on a manual clock.
pellora_test_folder(push LIBS pellora_fakebackend Qt6::DBus
  WRAPPED tst_desktopnotifications tst_installationidentity_secretservice)
pellora_wrapped_test(push tst_desktopnotifications ${CMAKE_CURRENT_LIST_DIR}/run-with-session-bus.sh)
# The identity kept by a real Secret Service across restarts, inside a private session bus.
pellora_wrapped_test(push tst_installationidentity_secretservice
  ${PROJECT_SOURCE_DIR}/tests/auth/run-with-secret-service.sh)
