# Company records, the companies view model over the loopback backend, recency and bulk
# resolution.
pellora_test_folder(companies LIBS pellora_fakebackend)
