# The desktop shell's own logic (no child process): the script language, and a headless
# session of the real game.
vornik_test(desktop_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptRunnerTest.cpp ${CMAKE_CURRENT_LIST_DIR}/GameSessionTest.cpp
  LIBS vornik::desktop)
add_dependencies(desktop_tests demo_assets)
