quarnel_add_test(NAME tst_navigator SOURCES app/tst_navigator.cpp)
quarnel_add_test(NAME tst_my_app SOURCES app/tst_my_app.cpp)
quarnel_add_test(NAME tst_auto_lock_service SOURCES app/tst_auto_lock_service.cpp)
quarnel_add_test(NAME tst_app_window SOURCES app/tst_app_window.cpp app/app_tests.qrc)
quarnel_add_test(NAME tst_file_dialogs SOURCES app/tst_file_dialogs.cpp LIBS Qt6::Widgets)
# Blur needs a real display with a GPU renderer (Mesa's software one here).
quarnel_add_test(NAME tst_privacy_cover NEEDS xvfb LIBS Qt6::QuickTest
  SOURCES app/tst_privacy_cover.cpp app/view_checks.h vault/vault_test_support.h storage/database_test_support.h)
quarnel_add_test(NAME tst_desktop_entry NEEDS xvfb TIMEOUT 120 SOURCES app/tst_desktop_entry.cpp)
quarnel_add_test(NAME tst_secrets_after_lock NEEDS xvfb SOURCES app/tst_secrets_after_lock.cpp app/memory_scan.h TIMEOUT 180)
quarnel_add_test(NAME tst_process_hardening SOURCES app/tst_process_hardening.cpp)
quarnel_add_test(NAME tst_session_lock_watcher NEEDS dbus SOURCES app/tst_session_lock_watcher.cpp access/fprintd_mock_bus.h)
# Every symbol and emoji the program's texts hold is drawn by an installed font.
quarnel_add_test(NAME tst_symbol_glyphs SOURCES app/tst_symbol_glyphs.cpp)
# The real program, driven by pointer and keyboard on Xvfb and read over the
# AT-SPI bus, waits out the one-minute idle lock and its pool's 30 s expiry.
quarnel_add_test(NAME tst_key_after_idle_lock NEEDS atspi wm TIMEOUT 300
  SOURCES app/tst_key_after_idle_lock.cpp app/memory_scan.h a11y/atspi_tree.h storage/database_test_support.h)
add_dependencies(tst_key_after_idle_lock quarnel-vault)
