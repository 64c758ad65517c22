target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentReload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DirectStart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameState.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameWiring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostCallbacks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Splash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Top.cpp
)
