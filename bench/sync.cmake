# Synchronization: 10,000 changes each way against the real sync server on
# 127.0.0.1; wall time of one run and the longest UI-thread stall.
add_executable(bench_sync ${CMAKE_CURRENT_LIST_DIR}/bench_sync.cpp)
target_link_libraries(bench_sync PRIVATE quarnel_core quarnel_coreplugin Qt6::Test benchmark::benchmark)
target_include_directories(bench_sync PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(bench_sync PRIVATE QUARNEL_BENCH_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(bench_sync quarnel-sync-server)
