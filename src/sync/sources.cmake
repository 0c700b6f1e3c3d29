list(APPEND QUARNEL_SOURCES
  sync/device_info_service.h sync/device_info_service.cpp
  sync/sync_base_url.h sync/sync_base_url.cpp
  sync/sync_link.h sync/sync_link.cpp
  sync/sync_endpoint.h sync/sync_endpoint.cpp
  sync/api_exception.h
  sync/sync_error_text.h sync/sync_error_text.cpp
  sync/ordered_json.h sync/ordered_json.cpp
  sync/gzip_body.h sync/gzip_body.cpp
  sync/http_client.h sync/http_client.cpp
  sync/sync_response.h sync/sync_response.cpp
  sync/api_service.h sync/api_service.cpp
  sync/sync_payload.h sync/sync_payload.cpp
  sync/synchronization.h sync/synchronization.cpp
  sync/update_service.h sync/update_service.cpp
)
