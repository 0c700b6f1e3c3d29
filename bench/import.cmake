# CSV import: 10,000 rows end to end, and the encrypt-and-insert floor.
find_package(SQLite3 REQUIRED)
add_executable(bench_import ${CMAKE_CURRENT_LIST_DIR}/bench_import.cpp)
target_link_libraries(bench_import PRIVATE quarnel_core benchmark::benchmark SQLite::SQLite3 OpenSSL::Crypto)
