list(APPEND GAME_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NativeManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManagerTest.cpp
)
