list(APPEND QUARNEL_SOURCES
  app/screen.h app/screen.cpp
  app/dialog.h app/dialog.cpp
  app/category_name_dialog.h app/category_name_dialog.cpp
  app/message_bar.h app/message_bar.cpp
  app/navigator.h app/navigator.cpp
  app/activity_hook.h app/activity_hook.cpp
  app/my_app.h app/my_app.cpp
  app/first_screen.h app/first_screen.cpp
  app/auto_lock_service.h app/auto_lock_service.cpp
  app/file_dialogs.h app/file_dialogs.cpp
  app/vault_close_cleanup.h app/vault_close_cleanup.cpp
  app/session_lock_watcher.h app/session_lock_watcher.cpp
  app/auto_lock_interval.h app/auto_lock_interval.cpp
  app/welcome_screen.h app/welcome_screen.cpp
  app/unavailable_control_accessible.h app/unavailable_control_accessible.cpp
  app/app_window.h app/app_window.cpp
  app/masked_field_accessibility.h app/masked_field_accessibility.cpp
)
list(APPEND QUARNEL_QML
  app/AppWindow.qml
  app/DialogHost.qml
  app/MessageBarView.qml
  app/PrivacyCover.qml
  app/WelcomeScreenView.qml
  app/controls/AppButton.qml
  app/controls/AppIconButton.qml
  app/controls/AppTextField.qml
  app/controls/AppDialog.qml
  app/controls/AppTextArea.qml
  app/controls/AppComboBox.qml
  app/controls/FocusRing.qml
  app/controls/AppPasswordField.qml
)
