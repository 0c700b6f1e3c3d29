list(APPEND QUARNEL_SOURCES
  common/app_error.h
  common/diagnostics.h common/diagnostics.cpp
)
