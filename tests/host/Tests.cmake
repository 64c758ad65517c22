vornik_test(host_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DesktopHostTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostCallbackThreadsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostLogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/five/FiveAdTest.cpp
  LIBS vornik::game vornik::host
  LABELS threads)
target_compile_definitions(host_tests PRIVATE VORNIK_HOST_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
