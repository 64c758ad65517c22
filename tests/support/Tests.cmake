# The test support's own checks: the rules the ad checkers apply must be able to fail.
vornik_test(support_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostLogAdCheckTest.cpp)
