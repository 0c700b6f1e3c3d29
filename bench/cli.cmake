# Command line: `show` on a 10,000-entry vault, as a whole process run, beside
# the bare key derivation it cannot go below.
add_executable(bench_cli ${CMAKE_CURRENT_LIST_DIR}/bench_cli.cpp)
target_link_libraries(bench_cli PRIVATE quarnel_services benchmark::benchmark)
target_compile_definitions(bench_cli PRIVATE QUARNEL_CLI_PATH="$<TARGET_FILE:quarnel-vault-cli>")
add_dependencies(bench_cli quarnel-vault-cli)
