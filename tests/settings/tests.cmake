# Settings screen tests.
quarnel_add_test(NAME tst_settings_screen NEEDS keyring
  SOURCES settings/tst_settings_screen.cpp access/access_test_support.h access/fprintd_mock_bus.h
          storage/database_test_support.h)
# Device linking from the token row, against the real sync server.
quarnel_add_test(NAME tst_device_linking LIBS Qt6::QuickTest TIMEOUT 120
  SOURCES settings/tst_device_linking.cpp sync/http_endpoint.h sync/sync_test_support.h
          access/access_test_support.h support/sync_server_process.h)
add_dependencies(tst_device_linking quarnel-sync-server)
# The settings and category views in the real window, keyboard only.
quarnel_add_test(NAME tst_settings_views
  SOURCES settings/tst_settings_views.cpp app/app_window_driver.h app/view_checks.h access/access_test_support.h
          access/fprintd_mock_bus.h vault/vault_test_support.h storage/database_test_support.h)
