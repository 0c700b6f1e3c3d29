list(APPEND QUARNEL_SOURCES
  storage/app_paths.h storage/app_paths.cpp
  storage/settings_keys.h
  storage/stored_password.h
  storage/settings_store.h storage/settings_store.cpp
  storage/secure_store.h storage/secure_store.cpp
)
list(APPEND QUARNEL_SOURCES
  storage/timestamps.h storage/timestamps.cpp
  storage/sql_connection.h storage/sql_connection.cpp
  storage/database_schema.h storage/database_schema.cpp
  storage/vault_records.h
  storage/vault_database.h storage/vault_database.cpp
  storage/stored_password_reader.h storage/stored_password_reader.cpp
  storage/database_thread.h storage/database_thread.cpp
  storage/sync_changes.h storage/sync_changes.cpp
  storage/sync_merge.h storage/sync_merge.cpp
  storage/database_helper.h storage/database_helper.cpp
  storage/data_wipe_service.h storage/data_wipe_service.cpp
)
