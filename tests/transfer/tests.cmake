# CSV import and export tests.
quarnel_add_test(NAME tst_csv_reader SOURCES transfer/tst_csv_reader.cpp)
quarnel_add_test(NAME tst_import_service
  SOURCES transfer/tst_import_service.cpp transfer/import_test_support.h storage/database_test_support.h)
