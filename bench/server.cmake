# Sync server throughput against the HTTP floor (see bench_server.cpp).
add_executable(bench_server ${CMAKE_CURRENT_LIST_DIR}/bench_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/server_load_generator.cpp)
target_link_libraries(bench_server PRIVATE quarnel_server_core benchmark::benchmark)
target_include_directories(bench_server PRIVATE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/tests/server)
