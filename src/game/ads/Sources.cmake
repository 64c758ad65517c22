target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RectangleAds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZkFiveManager.cpp
)
