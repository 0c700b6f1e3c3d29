# One-time codes: Base32, otpauth URIs, HOTP/TOTP, the notes line.
quarnel_add_test(NAME tst_otp SOURCES otp/tst_otp.cpp)
