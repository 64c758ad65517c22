list(APPEND GAME_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/VerdictLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RetryLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NextLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateResultLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateRetryLayerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultFlowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultPopupScreenshotTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PopupKeysTest.cpp
)
