# Vault home screen: loading and filtering 10,000 entries, and how many list
# rows the view builds while scrolling through them. The load's floor reads
# the vault file through SQLite's own API.
find_package(SQLite3 REQUIRED)
add_executable(bench_vault ${CMAKE_CURRENT_LIST_DIR}/bench_vault.cpp)
target_link_libraries(bench_vault PRIVATE quarnel_core quarnel_coreplugin Qt6::QuickTest benchmark::benchmark
  SQLite::SQLite3)
