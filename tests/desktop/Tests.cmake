# The desktop shell's own logic (no child process).
vornik_test(desktop_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScriptRunnerTest.cpp LIBS vornik::desktop)
