target_sources(host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RecordingHost.cpp
)
