target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QuiloScrollView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuestionLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IllustSprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaySceneFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Play.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatePlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MojiPlay.cpp
)
