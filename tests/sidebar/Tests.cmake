# The sidebar: sections, folder counts, the sidebar model with its count loading, and the
# model over the sample backend (whose job board it compiles in).
pellora_test_folder(sidebar
  LIBS pellora_sampledata)
