# The sidebar: sections, folder counts, the sidebar model with its count loading, and the
# model over the sample backend (whose job board it compiles in).
set(_sample_backend ${PROJECT_SOURCE_DIR}/tools/sample-backend)
pellora_test_folder(sidebar
  SOURCES ${_sample_backend}/SampleSignIn.cpp ${_sample_backend}/SampleData.cpp ${_sample_backend}/SampleJobBoard.cpp ${_sample_backend}/SampleResumes.cpp
  ${_sample_backend}/SampleCandidate.cpp ${_sample_backend}/SamplePdf.cpp
  LIBS pellora_fakebackend)
target_include_directories(tests_sidebar PRIVATE ${_sample_backend})
