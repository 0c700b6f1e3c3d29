quarnel_add_test(NAME tst_app_localizations SOURCES l10n/tst_app_localizations.cpp)
# The shown texts follow the system's language while the program runs.
quarnel_add_test(NAME tst_language_follows_system
  SOURCES l10n/tst_language_follows_system.cpp app/app_window_driver.h app/view_checks.h
          storage/database_test_support.h)
# Every screen, dialog and message speaks the desktop's language only.
quarnel_add_test(NAME tst_one_language_on_screen LIBS Qt6::Widgets TIMEOUT 300
  SOURCES l10n/tst_one_language_on_screen.cpp app/app_window_driver.h access/access_test_support.h
          access/fprintd_mock_bus.h sync/http_endpoint.h storage/database_test_support.h
          vault/vault_test_support.h)
