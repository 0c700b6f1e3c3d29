quarnel_add_test(NAME tst_biometric_service
  SOURCES access/tst_biometric_service.cpp access/fprintd_mock_bus.h)
quarnel_add_test(NAME tst_biometric_storage NEEDS keyring
  SOURCES access/tst_biometric_storage.cpp access/biometric_storage_checks.h)
quarnel_add_test(NAME tst_biometric_unavailable
  SOURCES access/tst_biometric_unavailable.cpp access/biometric_storage_checks.h)
quarnel_add_test(NAME tst_setup_screen NEEDS keyring
  SOURCES access/tst_setup_screen.cpp access/access_test_support.h access/fprintd_mock_bus.h)
quarnel_add_test(NAME tst_setup_without_keyring
  SOURCES access/tst_setup_without_keyring.cpp access/access_test_support.h access/fprintd_mock_bus.h)
quarnel_add_test(NAME tst_login_screen NEEDS keyring
  SOURCES access/tst_login_screen.cpp access/access_test_support.h access/fprintd_mock_bus.h)
quarnel_add_test(NAME tst_access_views
  SOURCES access/tst_access_views.cpp access/access_test_support.h access/fprintd_mock_bus.h)
quarnel_add_test(NAME tst_restore_screen NEEDS keyring
  SOURCES access/tst_restore_screen.cpp access/access_test_support.h access/fprintd_mock_bus.h sync/http_endpoint.h
          vault/vault_test_support.h)
