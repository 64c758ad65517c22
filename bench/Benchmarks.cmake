# vornik benchmarks are declared here.
add_executable(settings_bench ${CMAKE_CURRENT_LIST_DIR}/SettingsBench.cpp)
target_link_libraries(settings_bench PRIVATE vornik::engine benchmark::benchmark SQLite::SQLite3)
vornik_warnings(settings_bench)
# The game set up for benchmarks: temporary folder, demo-shaped documents, a seeded save.
add_library(vornik_bench_support STATIC ${CMAKE_CURRENT_LIST_DIR}/support/BenchGame.cpp)
target_include_directories(vornik_bench_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vornik_bench_support PUBLIC vornik::game vornik::host benchmark::benchmark)
target_compile_definitions(vornik_bench_support PRIVATE VORNIK_ASSETS_DIR="${VORNIK_ASSETS_DIR}"
  VORNIK_DEMO_DOCUMENT="${PROJECT_SOURCE_DIR}/assets/demo/document.json")
add_dependencies(vornik_bench_support demo_assets)
vornik_warnings(vornik_bench_support)
add_executable(stage_load_bench ${CMAKE_CURRENT_LIST_DIR}/StageLoadBench.cpp ${CMAKE_CURRENT_LIST_DIR}/support/HeapPeak.cpp)
target_link_libraries(stage_load_bench PRIVATE vornik_bench_support)
vornik_warnings(stage_load_bench)
# The bare parse is built with its functions starting on 64-byte lines, so that its hot string
# loop lies the same way in every build. Placed wherever the game's code before it happened to
# end, it ran a tenth slower in some builds than in others, and the ratio moved with it.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/StageLoadBench.cpp PROPERTIES COMPILE_OPTIONS -falign-functions=64)
add_executable(stage_list_bench ${CMAKE_CURRENT_LIST_DIR}/StageListBench.cpp)
target_link_libraries(stage_list_bench PRIVATE vornik_bench_support SDL2::SDL2 ${CMAKE_DL_LIBS})
vornik_warnings(stage_list_bench)
add_executable(bare_sdl_start ${CMAKE_CURRENT_LIST_DIR}/BareSdlStart.cpp)
target_link_libraries(bare_sdl_start PRIVATE SDL2::SDL2 SDL2_ttf::SDL2_ttf)
target_compile_definitions(bare_sdl_start PRIVATE VORNIK_DEFAULT_FONT="${VORNIK_DEFAULT_FONT}")
vornik_warnings(bare_sdl_start)
# The launch's baseline: the same work as a headless start, with the same libraries linked.
add_executable(same_work_start ${CMAKE_CURRENT_LIST_DIR}/SameWorkStart.cpp)
target_link_libraries(same_work_start PRIVATE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
  SDL2_mixer::SDL2_mixer CURL::libcurl SQLite::SQLite3 ZLIB::ZLIB PkgConfig::libdeflate fmt::fmt)
target_include_directories(same_work_start SYSTEM PRIVATE ${RAPIDJSON_INCLUDE_DIRS})
vornik_warnings(same_work_start)
add_executable(launch_bench ${CMAKE_CURRENT_LIST_DIR}/LaunchBench.cpp)
target_link_libraries(launch_bench PRIVATE benchmark::benchmark)
target_compile_definitions(launch_bench PRIVATE VORNIK_EXECUTABLE="$<TARGET_FILE:vornik>"
  BARE_SDL_START="$<TARGET_FILE:bare_sdl_start>" SAME_WORK_START="$<TARGET_FILE:same_work_start>"
  VORNIK_ASSETS_DIR="${VORNIK_ASSETS_DIR}" VORNIK_DEMO_DOCUMENT="${VORNIK_ASSETS_DIR}/remote/quilo/vornik_demo.json")
add_dependencies(launch_bench vornik bare_sdl_start same_work_start demo_assets)
vornik_warnings(launch_bench)
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(render_bench PRIVATE vornik::engine benchmark::benchmark SDL2::SDL2 utf8cpp)
target_compile_definitions(render_bench PRIVATE VORNIK_DEFAULT_FONT="${VORNIK_DEFAULT_FONT}")
vornik_warnings(render_bench)
add_executable(playthrough_memory_bench ${CMAKE_CURRENT_LIST_DIR}/PlaythroughMemoryBench.cpp)
target_link_libraries(playthrough_memory_bench PRIVATE vornik::desktop ZLIB::ZLIB)
target_compile_definitions(playthrough_memory_bench PRIVATE VORNIK_ASSETS_DIR="${VORNIK_ASSETS_DIR}/"
  VORNIK_PLAYTHROUGH_SCRIPT="${PROJECT_SOURCE_DIR}/scripts/playthrough.vks")
add_dependencies(playthrough_memory_bench demo_assets)
vornik_warnings(playthrough_memory_bench)
add_executable(content_size_bench ${CMAKE_CURRENT_LIST_DIR}/ContentSizeBench.cpp)
target_link_libraries(content_size_bench PRIVATE vornik_bench_support)
vornik_warnings(content_size_bench)
# Idle CPU of a window on each screen, over the idle tour the display tests walk.
add_executable(idle_bench ${CMAKE_CURRENT_LIST_DIR}/IdleBench.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/IdleTour.cpp
  ${PROJECT_SOURCE_DIR}/tests/e2e/VornikProcess.cpp ${PROJECT_SOURCE_DIR}/tests/e2e/VirtualDisplay.cpp)
target_include_directories(idle_bench PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(idle_bench PRIVATE benchmark::benchmark)
target_compile_definitions(idle_bench PRIVATE VORNIK_EXECUTABLE="$<TARGET_FILE:vornik>"
  VORNIK_TEST_ASSETS_DIR="${VORNIK_ASSETS_DIR}")
add_dependencies(idle_bench vornik demo_assets)
vornik_warnings(idle_bench)
# The desktop's frames over the browser bench's pan (bench/web/web-bench.mjs runs it).
add_executable(desktop_pan_frames ${CMAKE_CURRENT_LIST_DIR}/web/DesktopPanFrames.cpp)
target_link_libraries(desktop_pan_frames PRIVATE vornik::desktop SDL2::SDL2)
add_dependencies(desktop_pan_frames demo_assets)
vornik_warnings(desktop_pan_frames)
