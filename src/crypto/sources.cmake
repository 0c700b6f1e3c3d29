list(APPEND QUARNEL_SOURCES
  crypto/vault_key.h crypto/vault_key.cpp
  crypto/secure_memory.h crypto/secure_memory.cpp
  crypto/secret_text.h crypto/secret_text.cpp
  crypto/stack_wipe.h crypto/stack_wipe.cpp
  crypto/crypto_service.h crypto/crypto_service.cpp
  crypto/argon2id_kdf.h crypto/argon2id_kdf.cpp
  crypto/field_cipher.h crypto/field_cipher.cpp
  crypto/strict_base64.h crypto/strict_base64.cpp
  crypto/secure_random.h crypto/secure_random.cpp
  crypto/password_generator_service.h crypto/password_generator_service.cpp
  crypto/password_utils.h crypto/password_utils.cpp
)
