quarnel_add_test(NAME tst_biometric_service
  SOURCES access/tst_biometric_service.cpp access/fprintd_mock_bus.h)
quarnel_add_test(NAME tst_biometric_storage NEEDS keyring
  SOURCES access/tst_biometric_storage.cpp access/biometric_storage_checks.h)
quarnel_add_test(NAME tst_biometric_unavailable
  SOURCES access/tst_biometric_unavailable.cpp access/biometric_storage_checks.h)
