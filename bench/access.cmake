# Unlock: wall time from pressing Unlock to the home screen shown, and how
# long the UI thread stalls meanwhile (empty vault and 10,000 entries).
add_executable(bench_access ${CMAKE_CURRENT_LIST_DIR}/bench_access.cpp)
target_link_libraries(bench_access PRIVATE quarnel_core quarnel_coreplugin benchmark::benchmark)
