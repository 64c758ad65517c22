target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/QandALayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HintLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HintDialogLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HintUnlock.cpp
)
