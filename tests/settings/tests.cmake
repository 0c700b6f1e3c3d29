# Settings screen tests.
quarnel_add_test(NAME tst_settings_screen NEEDS keyring
  SOURCES settings/tst_settings_screen.cpp access/access_test_support.h access/fprintd_mock_bus.h
          storage/database_test_support.h)
