# The tracker's records, endpoints, view model and screens over the loopback backend, and
# its endpoints over the sample backend (whose data it compiles in).
set(_sample_backend ${PROJECT_SOURCE_DIR}/tools/sample-backend)
pellora_test_folder(tracker
  SOURCES ${_sample_backend}/SampleSignIn.cpp ${_sample_backend}/SampleData.cpp ${_sample_backend}/SampleJobBoard.cpp ${_sample_backend}/SampleResumes.cpp
  ${_sample_backend}/SampleCandidate.cpp ${_sample_backend}/SamplePdf.cpp
  LIBS pellora_fakebackend Qt6::Quick)
target_include_directories(tests_tracker PRIVATE ${_sample_backend})
