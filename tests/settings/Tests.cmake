# Settings and software updates: the update feed and its request policy, the canary token
# file, the offer rules and the driver, the service's one-shot checks over a scripted engine
# and a manual clock, and the feed engine over the loopback fake backend.
pellora_test_folder(settings LIBS pellora_fakebackend Qt6::Quick)
