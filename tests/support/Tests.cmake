# The test support's own checks: the rules the ad checkers apply must be able to fail, and the
# documents tests build must be valid ones.
vornik_test(support_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/HostLogAdCheckTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentDocumentTest.cpp LIBS content_checking)
