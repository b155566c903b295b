# Company records, the companies view model over the loopback backend, recency and bulk
# resolution; the company list screen in a window over the real models.
pellora_test_folder(companies LIBS pellora_fakebackend pellora_ui pellora_uiplugin pellora_coreplugin Qt6::Quick)
