# Vault database, synchronization storage and wipe.
quarnel_add_test(NAME tst_timestamps SOURCES storage/tst_timestamps.cpp)
quarnel_add_test(NAME tst_database_helper
  SOURCES storage/tst_database_helper.cpp storage/database_test_support.h)
quarnel_add_test(NAME tst_database_sync
  SOURCES storage/tst_database_sync.cpp storage/database_test_support.h)
quarnel_add_test(NAME tst_data_wipe_service NEEDS keyring
  SOURCES storage/tst_data_wipe_service.cpp storage/database_test_support.h storage/wipe_test_support.h)
quarnel_add_test(NAME tst_data_wipe_offline
  SOURCES storage/tst_data_wipe_offline.cpp storage/database_test_support.h storage/wipe_test_support.h)

# Settings store and secure store tests go below.
quarnel_add_test(NAME tst_settings_store SOURCES storage/tst_settings_store.cpp)
quarnel_add_test(NAME tst_secure_store SOURCES storage/tst_secure_store.cpp NEEDS keyring)
quarnel_add_test(NAME tst_secure_store_without_keyring SOURCES storage/tst_secure_store.cpp)
