# Generates the demo content and art into the staged asset folder.
add_executable(asset_generator
  ${CMAKE_CURRENT_LIST_DIR}/AssetGenerator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentChecker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShapePainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToneSynth.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UiArt.cpp
)
target_include_directories(asset_generator SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
target_link_libraries(asset_generator PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf fmt::fmt)
vornik_warnings(asset_generator)
# The generator draws hundreds of pictures pixel by pixel at build time: it is built optimised
# and without the sanitizers of the asan and tsan presets, which would slow it a hundredfold.
target_compile_options(asset_generator PRIVATE -O2 -fno-sanitize=all)
target_link_options(asset_generator PRIVATE -fno-sanitize=all)

set(VORNIK_DEMO_DIR ${PROJECT_SOURCE_DIR}/assets/demo)
set(VORNIK_DEMO_SOURCES
  ${VORNIK_DEMO_DIR}/document.json
  ${VORNIK_DEMO_DIR}/art.json
  ${VORNIK_DEMO_DIR}/qa.json
  ${VORNIK_DEMO_DIR}/Localizable.strings
  ${VORNIK_DEMO_DIR}/Localizable_en.strings
)
set(VORNIK_DEMO_STAMP ${CMAKE_CURRENT_BINARY_DIR}/demo_assets.stamp)
add_custom_command(
  OUTPUT ${VORNIK_DEMO_STAMP}
  COMMAND asset_generator ${VORNIK_DEMO_DIR} ${VORNIK_ASSETS_DIR} ${VORNIK_DEFAULT_FONT} ${VORNIK_DEMO_STAMP}
  DEPENDS asset_generator ${VORNIK_DEMO_SOURCES}
  COMMENT "Generating the demo assets in ${VORNIK_ASSETS_DIR}"
  VERBATIM
)
add_custom_target(demo_assets ALL DEPENDS ${VORNIK_DEMO_STAMP})

# Checks a content document against what the game reads from it.
add_executable(content_checker
  ${CMAKE_CURRENT_LIST_DIR}/ContentCheckerMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentChecker.cpp
)
target_include_directories(content_checker SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
target_link_libraries(content_checker PRIVATE fmt::fmt)
vornik_warnings(content_checker)

if(VORNIK_BUILD_TESTS)
  # Tools are configured before the top level turns testing on, so turn it on here too.
  enable_testing()
  find_package(GTest REQUIRED CONFIG)
  include(GoogleTest)
  add_executable(tools_tests
    ${CMAKE_CURRENT_LIST_DIR}/tests/ContentCheckerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContentChecker.cpp
  )
  target_include_directories(tools_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_include_directories(tools_tests SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
  target_compile_definitions(tools_tests PRIVATE VORNIK_DEMO_DIR="${VORNIK_DEMO_DIR}")
  target_link_libraries(tools_tests PRIVATE fmt::fmt GTest::gtest_main)
  vornik_warnings(tools_tests)
  gtest_discover_tests(tools_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS tools)
endif()
