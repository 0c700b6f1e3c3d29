list(APPEND QUARNEL_SOURCES
  desktop/auto_type_service.cpp desktop/auto_type_service.h
  desktop/window_control.cpp desktop/window_control.h
)
