# End to end: the app's screens and sync client against the real
# quarnel-sync-server on 127.0.0.1 over HTTPS.
quarnel_add_test(NAME tst_sync_e2e TIMEOUT 240
  SOURCES e2e/tst_sync_e2e.cpp sync/sync_test_support.h vault/vault_test_support.h support/simulated_machine.h
          access/access_test_support.h support/sync_server_process.h)
add_dependencies(tst_sync_e2e quarnel-sync-server)

# A sync link to the real server with a self-signed certificate, and the
# build's default origin left as it is.
quarnel_add_test(NAME tst_sync_link_e2e TIMEOUT 240
  SOURCES e2e/tst_sync_link_e2e.cpp sync/sync_test_support.h vault/vault_test_support.h support/simulated_machine.h
          access/access_test_support.h support/sync_server_process.h)
add_dependencies(tst_sync_link_e2e quarnel-sync-server)
