list(APPEND QUARNEL_SOURCES
  common/app_error.h common/app_error.cpp
  common/diagnostics.h common/diagnostics.cpp
  common/error_text.h common/error_text.cpp
  common/process_hardening.h common/process_hardening.cpp
)
