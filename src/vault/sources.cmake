# Decrypting and ordering the entries needs no screen.
list(APPEND QUARNEL_SERVICE_SOURCES
  vault/vault_entries.h vault/vault_entries.cpp
  vault/iso_date_time.h vault/iso_date_time.cpp
)
list(APPEND QUARNEL_SOURCES
  vault/password_list_model.h vault/password_list_model.cpp
  vault/clipboard_manager.h vault/clipboard_manager.cpp
  vault/add_options_sheet.h
  vault/new_category_dialog.h vault/new_category_dialog.cpp
  vault/delete_confirmation_dialog.h vault/delete_confirmation_dialog.cpp
  vault/qr_code_reader.h vault/qr_code_reader.cpp
  vault/password_form_dialog.h vault/password_form_dialog.cpp
  vault/password_details_dialog.h vault/password_details_dialog.cpp
  vault/home_page.h vault/home_page.cpp
)
list(APPEND QUARNEL_QML
  vault/HomePageView.qml
  vault/CategoryChipBar.qml
  vault/PasswordRow.qml
  vault/AddOptionsSheetView.qml
  vault/NewCategoryDialogView.qml
  vault/PasswordFormDialogView.qml
  vault/PasswordDetailsDialogView.qml
  vault/DetailRow.qml
  vault/DeleteConfirmationDialogView.qml
)
