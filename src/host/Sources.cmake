target_sources(host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HostInterface.cpp
)
