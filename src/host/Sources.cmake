target_sources(host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HostLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/five/FiveAd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/five/FiveAdCustomLayout.cpp
)
