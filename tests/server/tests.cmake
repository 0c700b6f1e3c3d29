# The sync server's tests: they start the real quarnel-sync-server and talk
# to it over HTTPS; they link neither the app nor the server's code (but
# for the unit tests at the end).
function(quarnel_add_server_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE Qt6::Core Qt6::Network Qt6::Sql Qt6::Test)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/server)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
  add_dependencies(${name} quarnel-sync-server)
  # Once on SQLite, once on a throw-away PostgreSQL cluster.
  foreach(db sqlite postgresql)
    set(test_name ${name})
    if(db STREQUAL "postgresql")
      set(test_name ${name}_postgresql)
    endif()
    add_test(NAME ${test_name} COMMAND ${CMAKE_SOURCE_DIR}/tests/run_test.sh -- $<TARGET_FILE:${name}>)
    set_tests_properties(${test_name} PROPERTIES TIMEOUT 180
      ENVIRONMENT "QUARNEL_BIN_DIR=${CMAKE_BINARY_DIR}/bin;QUARNEL_SOURCE_DIR=${CMAKE_SOURCE_DIR};QUARNEL_SERVER_TEST_DB=${db}")
  endforeach()
endfunction()

quarnel_add_server_test(tst_server_api ${CMAKE_CURRENT_LIST_DIR}/tst_server_api.cpp ${CMAKE_CURRENT_LIST_DIR}/signed_client.h
  ${CMAKE_CURRENT_LIST_DIR}/test_backend.h ${CMAKE_CURRENT_LIST_DIR}/postgres_cluster.h)
quarnel_add_server_test(tst_server_convergence ${CMAKE_CURRENT_LIST_DIR}/tst_server_convergence.cpp ${CMAKE_CURRENT_LIST_DIR}/signed_client.h
  ${CMAKE_CURRENT_LIST_DIR}/test_backend.h ${CMAKE_CURRENT_LIST_DIR}/postgres_cluster.h)
quarnel_add_server_test(tst_server_devices ${CMAKE_CURRENT_LIST_DIR}/tst_server_devices.cpp ${CMAKE_CURRENT_LIST_DIR}/signed_client.h
  ${CMAKE_CURRENT_LIST_DIR}/test_backend.h ${CMAKE_CURRENT_LIST_DIR}/postgres_cluster.h)
quarnel_add_server_test(tst_server_hardening ${CMAKE_CURRENT_LIST_DIR}/tst_server_hardening.cpp ${CMAKE_CURRENT_LIST_DIR}/signed_client.h
  ${CMAKE_CURRENT_LIST_DIR}/test_backend.h ${CMAKE_CURRENT_LIST_DIR}/postgres_cluster.h)
quarnel_add_server_test(tst_server_attacks ${CMAKE_CURRENT_LIST_DIR}/tst_server_attacks.cpp ${CMAKE_CURRENT_LIST_DIR}/signed_client.h
  ${CMAKE_CURRENT_LIST_DIR}/test_backend.h ${CMAKE_CURRENT_LIST_DIR}/postgres_cluster.h)

# The brake's arithmetic over minutes, on an injected clock: the one server
# test that links the server's code.
add_executable(tst_auth_throttle ${CMAKE_CURRENT_LIST_DIR}/tst_auth_throttle.cpp)
target_link_libraries(tst_auth_throttle PRIVATE quarnel_server_core Qt6::Test)
set_target_properties(tst_auth_throttle PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
add_test(NAME tst_auth_throttle COMMAND ${CMAKE_SOURCE_DIR}/tests/run_test.sh -- $<TARGET_FILE:tst_auth_throttle>)
set_tests_properties(tst_auth_throttle PROPERTIES TIMEOUT 60)

# SQLite's shared commits, on the storage layer itself.
add_executable(tst_server_write_queue ${CMAKE_CURRENT_LIST_DIR}/tst_server_write_queue.cpp)
target_link_libraries(tst_server_write_queue PRIVATE quarnel_server_core Qt6::Test)
set_target_properties(tst_server_write_queue PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests AUTOMOC ON)
add_test(NAME tst_server_write_queue COMMAND ${CMAKE_SOURCE_DIR}/tests/run_test.sh -- $<TARGET_FILE:tst_server_write_queue>)
set_tests_properties(tst_server_write_queue PROPERTIES TIMEOUT 60)
