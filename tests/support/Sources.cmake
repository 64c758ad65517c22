target_sources(vornik_test_support PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ContentDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HeadlessFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostAdScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostLogAdCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LoopbackServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReferencePicture.cpp
)
