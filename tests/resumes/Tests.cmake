# Resume records, the analysis records, file names of downloads and the resume endpoints.
pellora_test_folder(resumes LIBS pellora_fakebackend)
