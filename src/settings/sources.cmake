# Settings screen and its dialogs.
list(APPEND QUARNEL_SOURCES
  settings/app_version.h settings/app_version.cpp
  settings/auto_lock_dialog.h settings/auto_lock_dialog.cpp
  settings/close_vault_dialog.h
  settings/export_warning_dialog.h
  settings/export_password_dialog.h settings/export_password_dialog.cpp
  settings/biometric_password_dialog.h settings/biometric_password_dialog.cpp
  settings/api_token_dialog.h settings/api_token_dialog.cpp
  settings/category_dialogs.h settings/category_dialogs.cpp
  settings/manage_categories_screen.h settings/manage_categories_screen.cpp
  settings/settings_screen.h settings/settings_screen.cpp
)
list(APPEND QUARNEL_QML
  settings/SettingsScreenView.qml
  settings/SettingsRow.qml
  settings/AutoLockDialogView.qml
  settings/CloseVaultDialogView.qml
  settings/ExportWarningDialogView.qml
  settings/ExportPasswordDialogView.qml
  settings/BiometricPasswordDialogView.qml
  settings/ApiTokenDialogView.qml
  settings/ManageCategoriesScreenView.qml
  settings/RenameCategoryDialogView.qml
  settings/DeleteCategoryDialogView.qml
)
