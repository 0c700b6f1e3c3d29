# One-time codes: no screens and no Qt Quick, so the command-line program can
# link this folder too.
list(APPEND QUARNEL_SOURCES
  otp/secret_bytes.h otp/secret_bytes.cpp
  otp/base32.h otp/base32.cpp
  otp/otp_parameters.h
  otp/otpauth_uri.h otp/otpauth_uri.cpp
  otp/otp_code.h otp/otp_code.cpp
  otp/otp_notes.h otp/otp_notes.cpp
  otp/otp_secret_input.h otp/otp_secret_input.cpp
)
