# Company records.
pellora_test_folder(companies)
