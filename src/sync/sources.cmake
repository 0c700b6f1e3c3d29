list(APPEND QUARNEL_SOURCES
  sync/device_info_service.h sync/device_info_service.cpp
)
