target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/HostReply.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReachabilityManager.cpp
)
