target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StoryPager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextScene.cpp
)
