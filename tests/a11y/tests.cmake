# What a screen reader hears, read over the real AT-SPI bus (every screen, and
# every password field typed into: about three minutes on a busy machine).
quarnel_add_test(NAME tst_screen_reader_names NEEDS atspi TIMEOUT 360
  SOURCES a11y/tst_screen_reader_names.cpp a11y/atspi_tree.h vault/vault_test_support.h
          storage/database_test_support.h)
# The states a screen reader hears: usable or not (and why), selected or not.
quarnel_add_test(NAME tst_control_states NEEDS atspi TIMEOUT 180
  SOURCES a11y/tst_control_states.cpp a11y/atspi_tree.h vault/vault_test_support.h
          storage/database_test_support.h)
