# The onboarding's hunt preview and alerts step: their rules, and the view models against
# the loopback fake backend on a manual clock.
pellora_test_folder(onboardinglater LIBS pellora_fakebackend Qt6::DBus WRAPPED tst_alertpermissionbus)
# The permission outcome with a real session bus, with and without a notification server.
pellora_wrapped_test(onboardinglater tst_alertpermissionbus
  ${PROJECT_SOURCE_DIR}/tests/push/run-with-session-bus.sh)
