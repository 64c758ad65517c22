# vornik benchmarks are declared here.
add_executable(settings_bench ${CMAKE_CURRENT_LIST_DIR}/SettingsBench.cpp)
target_link_libraries(settings_bench PRIVATE vornik::engine benchmark::benchmark)
vornik_warnings(settings_bench)
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
target_link_libraries(render_bench PRIVATE vornik::engine benchmark::benchmark SDL2::SDL2 utf8cpp)
target_compile_definitions(render_bench PRIVATE VORNIK_DEFAULT_FONT="${VORNIK_DEFAULT_FONT}")
vornik_warnings(render_bench)
