target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ReviewDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ConfigLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageSelect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageSelectLayer.cpp
)
