# Platform services of the engine: main-thread queue and updates, files, settings, HTTP, audio.
vornik_test(engine_platform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/core/SchedulerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/FileUtilsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/SettingsStoreTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/HttpClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/platform/AudioEngineTest.cpp
  LIBS vornik::engine ZLIB::ZLIB
  LABELS threads)
