target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ContentReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/JsonText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StorageManager.cpp
)
