target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SoundManager.cpp
)
