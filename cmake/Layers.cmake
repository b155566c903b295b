# The folders of src/ and which other folders each may include from. Dependencies run one
# way: from the subsystems down to the shared base (core, net, ui), never upward or in a
# circle. tests/CheckLayers.cmake fails the suite on an include that breaks this table.
set(PELLORA_LAYERS
  "core:"
  "net:core"
  "ui:core"
  "testing:core,net"
  "analytics:core,net"
  "preferences:core,net,ui"
  "jobs:core,net,preferences"
  "companies:core,net,preferences,jobs"
  "auth:core,net,analytics"
  "push:core,net,analytics"
  "onboarding:core,net,analytics,preferences"
  "state:core,net,ui,analytics,preferences,jobs,companies,auth,onboarding"
  "shell:core,net,ui,testing,analytics,preferences,jobs,companies,auth,push,onboarding,state"
)

# PELLORA_FOLDERS: the folder names alone, base first.
set(PELLORA_FOLDERS)
foreach(_layer IN LISTS PELLORA_LAYERS)
  string(REGEX REPLACE ":.*" "" _name "${_layer}")
  list(APPEND PELLORA_FOLDERS ${_name})
endforeach()
