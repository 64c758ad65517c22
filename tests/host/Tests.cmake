vornik_test(host_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/DesktopHostTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostCallbackThreadsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostLogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HostMethodsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/five/FiveAdTest.cpp
    ${PROJECT_SOURCE_DIR}/tests/support/TestWorld.cpp
  LIBS vornik::game vornik::host
  LABELS threads)
target_compile_definitions(host_tests PRIVATE VORNIK_HOST_TEST_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")

# A call by a method constant compiles when the name is the contract's and fails when it is
# misspelt: the compiler, not a silent host, catches the typo.
foreach(spelling IN ITEMS right misspelt)
  if(spelling STREQUAL "right")
    set(method openURL)
  else()
    set(method opneURL)
  endif()
  add_test(NAME host_method_spelt_${spelling}
           COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -I${PROJECT_SOURCE_DIR}/src
                   -DVORNIK_METHOD=${method} ${CMAKE_CURRENT_LIST_DIR}/spelling/CallByMethod.cpp)
  set_tests_properties(host_method_spelt_${spelling} PROPERTIES LABELS tools)
endforeach()
set_tests_properties(host_method_spelt_misspelt PROPERTIES
  PASS_REGULAR_EXPRESSION "opneURL[^ ]* (is not a member|in namespace)")
