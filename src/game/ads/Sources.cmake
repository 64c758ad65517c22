target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TrapAd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayTimeMeter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AdPacing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RewardVideo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RectangleAds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RectangleOwners.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZkFiveManager.cpp
)
