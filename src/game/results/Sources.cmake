target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/VerdictLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClearLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MissLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RetryLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RetryDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyInputDialogLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LineDialogLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FailedDialogLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NextLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateResultLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateRetryLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultFlow.cpp
)
