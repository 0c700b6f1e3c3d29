# CSV import and export tests.
quarnel_add_test(NAME tst_csv_reader SOURCES transfer/tst_csv_reader.cpp)
quarnel_add_test(NAME tst_import_service
  SOURCES transfer/tst_import_service.cpp transfer/import_test_support.h storage/database_test_support.h)
quarnel_add_test(NAME tst_import_screen
  SOURCES transfer/tst_import_screen.cpp transfer/import_test_support.h storage/database_test_support.h)
quarnel_add_test(NAME tst_import_view LIBS Qt6::QuickTest
  SOURCES transfer/tst_import_view.cpp transfer/import_test_support.h storage/database_test_support.h)
quarnel_add_test(NAME tst_export_service
  SOURCES transfer/tst_export_service.cpp storage/database_test_support.h)
quarnel_add_test(NAME tst_export_import_round_trip
  SOURCES transfer/tst_export_import_round_trip.cpp transfer/import_test_support.h storage/database_test_support.h)
