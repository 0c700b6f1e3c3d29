# Settings store and secure store (sources live in tests/storage/).
quarnel_add_test(NAME tst_settings_store SOURCES storage/tst_settings_store.cpp)
quarnel_add_test(NAME tst_secure_store SOURCES storage/tst_secure_store.cpp NEEDS keyring)
quarnel_add_test(NAME tst_secure_store_without_keyring SOURCES storage/tst_secure_store.cpp)
