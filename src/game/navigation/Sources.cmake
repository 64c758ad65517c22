target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SceneFactories.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SceneNavigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageRouter.cpp
)
