quarnel_add_test(NAME tst_navigator SOURCES app/tst_navigator.cpp)
quarnel_add_test(NAME tst_my_app SOURCES app/tst_my_app.cpp)
quarnel_add_test(NAME tst_auto_lock_service SOURCES app/tst_auto_lock_service.cpp)
quarnel_add_test(NAME tst_app_window SOURCES app/tst_app_window.cpp app/app_tests.qrc)
