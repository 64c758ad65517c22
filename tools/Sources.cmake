# Generates the demo content and art into the staged asset folder.
add_executable(asset_generator
  ${CMAKE_CURRENT_LIST_DIR}/AssetGenerator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentChecker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentLocations.cpp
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
  COMMAND asset_generator ${VORNIK_DEMO_DIR} ${VORNIK_ASSETS_DIR} ${VORNIK_DEFAULT_FONT} ${VORNIK_FALLBACK_FONT}
          ${VORNIK_DEMO_STAMP}
  DEPENDS asset_generator ${VORNIK_DEMO_SOURCES}
  COMMENT "Generating the demo assets in ${VORNIK_ASSETS_DIR}"
  VERBATIM
)
add_custom_target(demo_assets ALL DEPENDS ${VORNIK_DEMO_STAMP})

# Checks a content document against its schema, the game's rules and the staged assets.
# The schema ships in docs/ for editors; the checker carries a copy made at configure time.
file(READ ${PROJECT_SOURCE_DIR}/docs/content.schema.json VORNIK_CONTENT_SCHEMA)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ContentSchemaText.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/ContentSchemaText.h @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/content.schema.json)

add_library(content_checking STATIC
  ${CMAKE_CURRENT_LIST_DIR}/AssetCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Canvas.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentChecker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentCheckerCli.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentDrawing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DocumentLocations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SchemaCheck.cpp
)
target_include_directories(content_checking PUBLIC ${CMAKE_CURRENT_LIST_DIR}
  PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated ${PROJECT_SOURCE_DIR}/src)
target_include_directories(content_checking SYSTEM PUBLIC ${RAPIDJSON_INCLUDE_DIRS})
target_compile_definitions(content_checking PRIVATE VORNIK_DEFAULT_FONT="${VORNIK_DEFAULT_FONT}"
  VORNIK_VERSION="${PROJECT_VERSION}")
# Documents are read as the game reads them: through its own document reader.
target_link_libraries(content_checking PUBLIC game SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf fmt::fmt PRIVATE CLI11::CLI11)
vornik_warnings(content_checking)

add_executable(content_checker ${CMAKE_CURRENT_LIST_DIR}/ContentCheckerMain.cpp)
target_link_libraries(content_checker PRIVATE content_checking)
vornik_warnings(content_checker)
# Installed with the game, for the people who write its content.
install(TARGETS content_checker RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/content_checker.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Checks that the layers include only downwards and the game's folders have no include cycle.
add_library(include_checking STATIC ${CMAKE_CURRENT_LIST_DIR}/IncludeLayers.cpp)
target_include_directories(include_checking PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(include_checking PUBLIC fmt::fmt)
vornik_warnings(include_checking)
add_executable(include_check ${CMAKE_CURRENT_LIST_DIR}/IncludeCheckMain.cpp)
target_link_libraries(include_check PRIVATE include_checking)
vornik_warnings(include_check)

if(VORNIK_BUILD_TESTS)
  # Tools are configured before the top level turns testing on, so turn it on here too.
  enable_testing()
  find_package(GTest REQUIRED CONFIG)
  include(GoogleTest)
  add_executable(tools_tests
    ${CMAKE_CURRENT_LIST_DIR}/tests/ContentCheckerTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ContentCheckerCliTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/GameAgreementTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/IncludeLayersTest.cpp
  )
  target_compile_definitions(tools_tests PRIVATE VORNIK_DEMO_DIR="${VORNIK_DEMO_DIR}"
    VORNIK_ASSETS_DIR="${VORNIK_ASSETS_DIR}" VORNIK_SCHEMA_FILE="${PROJECT_SOURCE_DIR}/docs/content.schema.json"
    VORNIK_CONTENT_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus/content_document_fuzz"
    VORNIK_CONFIG_CORPUS_DIR="${PROJECT_SOURCE_DIR}/fuzz/corpus/config_response_fuzz")
  target_link_libraries(tools_tests PRIVATE content_checking include_checking GTest::gtest_main)
  # The demo's pictures are staged by the generator; the tests read them.
  add_dependencies(tools_tests demo_assets)
  vornik_warnings(tools_tests)
  gtest_discover_tests(tools_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS tools)

  # The shipped demo document and its staged assets pass with the one summary line.
  add_test(NAME content_checker_demo
    COMMAND content_checker --assets ${VORNIK_ASSETS_DIR} --art ${VORNIK_DEMO_DIR}/art.json ${VORNIK_DEMO_DIR}/document.json)
  set_tests_properties(content_checker_demo PROPERTIES LABELS tools
    PASS_REGULAR_EXPRESSION "document.json: [0-9]+ stages: .* pictures checked" FAIL_REGULAR_EXPRESSION ": (error|warning): ")

  # The schema read by an independent validator, as editors and CI systems read it.
  add_test(NAME content_schema_independent_validator
    COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/tests/validate_schema.py
            ${PROJECT_SOURCE_DIR}/docs/content.schema.json ${VORNIK_DEMO_DIR}/document.json)
  set_tests_properties(content_schema_independent_validator PROPERTIES LABELS tools)

  # The sources themselves: no include against the layers, no cycle among the game's folders.
  add_test(NAME include_check_sources COMMAND include_check ${PROJECT_SOURCE_DIR}/src)
  set_tests_properties(include_check_sources PROPERTIES LABELS tools)
endif()
