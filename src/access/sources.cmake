list(APPEND QUARNEL_SOURCES
  access/biometric_prompt.h
  access/biometric_service.h access/biometric_service.cpp
  access/fprintd_client.h access/fprintd_client.cpp
  access/fprintd_verify_session.h access/fprintd_verify_session.cpp
)
