target_sources(desktop PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataFolderLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentWatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptRunner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StopSignals.cpp
)
