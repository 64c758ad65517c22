# Platform services of the engine: main-thread queue and updates, files, settings, HTTP, picture decoding, audio.
vornik_test(engine_platform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core/SchedulerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core/WorkQueueTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/FileUtilsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/FileReplacementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/SettingsStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/HttpClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/ImageWorkerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/PngWriterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/TexturePreloadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/AudioEngineTest.cpp
  LIBS vornik::engine ZLIB::ZLIB SDL2::SDL2 SDL2_image::SDL2_image SQLite::SQLite3
  LABELS threads)

# The failing-writes library: preloaded into a vornik under test, or linked into a test, it
# makes writes under a folder fail as a full or failing disk would.
add_library(vornik_failing_writes MODULE ${PROJECT_SOURCE_DIR}/tests/support/FailingWrites.cpp)
target_link_libraries(vornik_failing_writes PRIVATE ${CMAKE_DL_LIBS})
vornik_warnings(vornik_failing_writes)
add_library(vornik_failing_writes_linked SHARED ${PROJECT_SOURCE_DIR}/tests/support/FailingWrites.cpp)
target_link_libraries(vornik_failing_writes_linked PRIVATE ${CMAKE_DL_LIBS})
vornik_warnings(vornik_failing_writes_linked)
# The settings store and file writes on that disk: the library comes before the C library, so
# SQLite's and the engine's writes go through it.
vornik_test(settings_fault_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform/SettingsFaultTest.cpp
  LIBS "-Wl,--no-as-needed" vornik_failing_writes_linked "-Wl,--as-needed" vornik::engine
  LABELS faults)
