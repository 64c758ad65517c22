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
