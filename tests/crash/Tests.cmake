# Crash trials: the vornik executable killed with SIGKILL at random points, its files checked
# after every kill. VORNIK_CRASH_TRIALS and VORNIK_CRASH_SEED set a longer run.
vornik_test(crash_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/CrashTrialTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/e2e/VornikProcess.cpp
  LIBS vornik::engine SQLite::SQLite3
  LABELS crash e2e)
target_compile_definitions(crash_tests PRIVATE VORNIK_EXECUTABLE="$<TARGET_FILE:vornik>"
  VORNIK_FAILING_WRITES="$<TARGET_FILE:vornik_failing_writes>")
add_dependencies(crash_tests vornik vornik_failing_writes)
