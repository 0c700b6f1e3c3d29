quarnel_add_test(NAME tst_device_info_service SOURCES sync/tst_device_info_service.cpp)
quarnel_add_test(NAME tst_api_service
  SOURCES sync/tst_api_service.cpp sync/http_endpoint.h sync/sync_test_support.h
  LIBS ZLIB::ZLIB)
quarnel_add_test(NAME tst_synchronization
  SOURCES sync/tst_synchronization.cpp sync/http_endpoint.h sync/sync_test_support.h
          vault/vault_test_support.h storage/database_test_support.h)
quarnel_add_test(NAME tst_update_service
  SOURCES sync/tst_update_service.cpp sync/http_endpoint.h sync/sync_test_support.h vault/vault_test_support.h)
quarnel_add_test(NAME tst_sync_link SOURCES sync/tst_sync_link.cpp)
