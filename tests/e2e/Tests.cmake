# End to end: the vornik executable under scripts, against documents served over loopback HTTP.
vornik_test(e2e_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VornikProcess.cpp
    ${CMAKE_CURRENT_LIST_DIR}/E2eFixture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Screenshot.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContractTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShellFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlayFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RemotePictureFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WordPuzzleFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DateFlowTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DemoPlaythroughTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NginxServer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContentServerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NetworkFaultTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContentNoticeTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WatchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DirectStartTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextBytesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HeadlessTimingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyboardTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/AdTagTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SaveSafetyTest.cpp
  LIBS vornik::engine SDL2::SDL2 SDL2_image::SDL2_image
  LABELS e2e)
target_compile_definitions(e2e_tests PRIVATE VORNIK_EXECUTABLE="$<TARGET_FILE:vornik>" VORNIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
  VORNIK_E2E_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
  VORNIK_FAILING_WRITES="$<TARGET_FILE:vornik_failing_writes>")
add_dependencies(e2e_tests vornik vornik_failing_writes)

# Installs the build into a temporary prefix and plays the demo from there.
vornik_test(install_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/InstallTest.cpp ${CMAKE_CURRENT_LIST_DIR}/Screenshot.cpp
  LIBS SDL2::SDL2 SDL2_image::SDL2_image
  LABELS e2e)
target_compile_definitions(install_tests PRIVATE
  CMAKE_COMMAND="${CMAKE_COMMAND}" VORNIK_BUILD_DIR="${CMAKE_BINARY_DIR}" VORNIK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(install_tests vornik content_checker)

# The game in a window on a virtual X display; needs Xvfb (labelled so it can be left out).
vornik_test(windowed_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VornikProcess.cpp ${CMAKE_CURRENT_LIST_DIR}/E2eFixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/Screenshot.cpp ${CMAKE_CURRENT_LIST_DIR}/VirtualDisplay.cpp ${CMAKE_CURRENT_LIST_DIR}/WindowedTest.cpp
          ${CMAKE_CURRENT_LIST_DIR}/WindowedIdleTest.cpp ${CMAKE_CURRENT_LIST_DIR}/IdleTour.cpp
  LIBS vornik::engine SDL2::SDL2 SDL2_image::SDL2_image
  LABELS e2e display)
target_compile_definitions(windowed_tests PRIVATE
  VORNIK_EXECUTABLE="$<TARGET_FILE:vornik>" VORNIK_E2E_OUTPUT_DIR="${CMAKE_CURRENT_BINARY_DIR}")
add_dependencies(windowed_tests vornik)
