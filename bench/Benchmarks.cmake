# vornik benchmarks are declared here.
add_executable(settings_bench ${CMAKE_CURRENT_LIST_DIR}/SettingsBench.cpp)
target_link_libraries(settings_bench PRIVATE vornik::engine benchmark::benchmark)
vornik_warnings(settings_bench)
