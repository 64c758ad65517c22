target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RandomSource.cpp
)
