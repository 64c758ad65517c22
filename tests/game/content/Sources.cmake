list(APPEND GAME_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ContentTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameManagerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonDocumentTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonFieldsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonTextTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressRulesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageManagerTest.cpp
)
