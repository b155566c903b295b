# The onboarding's hunt preview, alerts and resume steps: their rules, the view models
# against the loopback fake backend on a manual clock, and the resume step's screen over
# the real QML module.
pellora_test_folder(onboardinglater LIBS pellora_fakebackend pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick
                    Qt6::DBus WRAPPED tst_alertpermissionbus)
# The permission outcome with a real session bus, with and without a notification server.
pellora_wrapped_test(onboardinglater tst_alertpermissionbus
  ${PROJECT_SOURCE_DIR}/tests/push/run-with-session-bus.sh)
