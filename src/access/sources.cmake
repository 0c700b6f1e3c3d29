list(APPEND QUARNEL_SOURCES
  access/biometric_prompt.h
  access/biometric_service.h access/biometric_service.cpp
  access/fprintd_client.h access/fprintd_client.cpp
  access/fprintd_verify_session.h access/fprintd_verify_session.cpp
)
# What setup and restore store needs no screen.
list(APPEND QUARNEL_SERVICE_SOURCES
  access/new_vault_settings.h access/new_vault_settings.cpp
  access/restored_vault_settings.h access/restored_vault_settings.cpp
)
list(APPEND QUARNEL_SOURCES
  access/setup_screen.h access/setup_screen.cpp
  access/login_screen.h access/login_screen.cpp
  access/enable_biometrics_dialog.h
  access/biometric_prompt_dialog.h
  access/navigator_biometric_prompt.h access/navigator_biometric_prompt.cpp
  access/restore_screen.h access/restore_screen.cpp
)
list(APPEND QUARNEL_QML
  access/SetupScreenView.qml
  access/LoginScreenView.qml
  access/EnableBiometricsDialogView.qml
  access/BiometricPromptDialogView.qml
  access/FingerprintIcon.qml
  access/RestoreScreenView.qml
)
