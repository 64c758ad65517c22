list(APPEND GAME_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/LocalizeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilColorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilDateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilStringTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilityTest.cpp
)
