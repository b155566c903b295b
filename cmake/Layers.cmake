# The folders of src/ and which other folders each may include from. Dependencies run one
# way: from the subsystems down to the shared base (core, net, ui), never upward or in a
# circle. tests/CheckLayers.cmake fails the suite on an include that breaks this table.
set(PELLORA_LAYERS
  "core:"
  "net:core"
  "ui:core"
  "analytics:core,net"
  "jobs:core,net"
  "preferences:core,net,ui,jobs"
  "companies:core,net,jobs,preferences"
  "auth:core,net,analytics,jobs,preferences"
  "onboarding:core,net,ui,analytics,jobs,preferences,companies,resumes"
  "state:core,net,ui,analytics,jobs,preferences,companies,auth,onboarding"
  "push:core,net,analytics,jobs,state"
  "chat:core,net,analytics,onboarding,state"
  "voice:core,net,analytics,jobs,preferences"
  "resumes:core,net,jobs"
  "profile:core,net,analytics,jobs,resumes"
  "settings:core,net,ui,analytics,jobs,preferences,companies,auth,state,push,sidebar"
  "network:core,net,ui,analytics,jobs,state"
  "tracker:core,net,ui,analytics,jobs,preferences,companies,state"
  "description:core,net,ui,analytics,jobs,preferences,companies,state"
  "sidebar:core,net,ui,analytics,jobs,preferences,companies,state"
  "companyscreens:core,net,ui,analytics,jobs,preferences,companies,state,tracker,sidebar"
  "feed:core,net,ui,analytics,jobs,preferences,companies,state,tracker,sidebar"
  "connections:core,net,ui,analytics,jobs,state,network,description"
  "jobdetail:core,net,ui,analytics,jobs,preferences,companies,state,push,chat,voice,resumes,settings,tracker,description,sidebar,connections"
  "chatscreens:core,net,ui,analytics,jobs,preferences,companies,state,chat"
  "mainwindow:core,net,ui,analytics,jobs,preferences,companies,state,chat,voice,resumes,profile,settings,network,tracker,description,sidebar,companyscreens,feed,jobdetail,chatscreens"
  "voiceonboarding:core,net,ui,analytics,jobs,preferences,companies,auth,onboarding,state,push,voice"
  "onboardingfavorites:core,net,ui,analytics,jobs,preferences,companies,onboarding,state,companyscreens"
  "onboardinglater:core,net,ui,analytics,jobs,preferences,companies,onboarding,state,push,voice,resumes"
  "tour:core,ui,analytics,onboarding,state"
  "gettingstarted:core,net,ui,analytics,jobs,preferences,companies,onboarding,state,network"
  "shell:core,net,ui,analytics,jobs,preferences,companies,auth,onboarding,state,push,chat,voice,resumes,profile,settings,network,tracker,description,sidebar,companyscreens,feed,connections,jobdetail,chatscreens,mainwindow,voiceonboarding,onboardingfavorites,onboardinglater,gettingstarted"
)

# PELLORA_FOLDERS: the folder names alone, base first.
set(PELLORA_FOLDERS)
foreach(_layer IN LISTS PELLORA_LAYERS)
  string(REGEX REPLACE ":.*" "" _name "${_layer}")
  list(APPEND PELLORA_FOLDERS ${_name})
endforeach()
