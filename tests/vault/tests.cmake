# Vault screens: home list, entry editor, entry details, clipboard clearing,
# and their views.
quarnel_add_test(NAME tst_home_page
  SOURCES vault/tst_home_page.cpp vault/vault_test_support.h storage/database_test_support.h)
quarnel_add_test(NAME tst_password_form_dialog
  SOURCES vault/tst_password_form_dialog.cpp vault/vault_test_support.h storage/database_test_support.h)
quarnel_add_test(NAME tst_password_details_dialog
  SOURCES vault/tst_password_details_dialog.cpp vault/vault_test_support.h storage/database_test_support.h)
quarnel_add_test(NAME tst_clipboard_manager SOURCES vault/tst_clipboard_manager.cpp)
quarnel_add_test(NAME tst_vault_views LIBS Qt6::QuickTest
  SOURCES vault/tst_vault_views.cpp vault/vault_test_support.h storage/database_test_support.h
          sync/http_endpoint.h)
