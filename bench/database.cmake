# Vault database: inserts, listing, merge, and the journal-mode comparison.
add_executable(bench_database ${CMAKE_CURRENT_LIST_DIR}/bench_database.cpp)
target_link_libraries(bench_database PRIVATE quarnel_core benchmark::benchmark)
