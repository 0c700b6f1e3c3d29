# The command-line program, run as a subprocess on the test's data directory.
quarnel_add_test(NAME tst_cli TIMEOUT 600
  SOURCES cli/tst_cli.cpp cli/cli_process.h support/independent_totp.h support/sync_server_process.h access/access_test_support.h storage/database_test_support.h)
add_dependencies(tst_cli quarnel-vault-cli quarnel-sync-server)
