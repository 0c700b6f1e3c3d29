add_executable(bench_crypto ${CMAKE_CURRENT_LIST_DIR}/bench_crypto.cpp)
target_link_libraries(bench_crypto PRIVATE quarnel_core benchmark::benchmark)
