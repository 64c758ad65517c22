target_sources(host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DesktopHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostAdBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OverlayStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecordingHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/five/FiveAd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/five/FiveAdCustomLayout.cpp
)
