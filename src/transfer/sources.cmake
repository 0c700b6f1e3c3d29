# CSV import and export: the services, then the screens around them.
list(APPEND QUARNEL_SERVICE_SOURCES
  transfer/csv_reader.h transfer/csv_reader.cpp
  transfer/import_formats.h transfer/import_formats.cpp
  transfer/import_plan.h transfer/import_plan.cpp
  transfer/import_service.h transfer/import_service.cpp
  transfer/known_entries.h transfer/known_entries.cpp
  transfer/text_encoding.h transfer/text_encoding.cpp
  transfer/csv_writer.h transfer/csv_writer.cpp
  transfer/export_service.h transfer/export_service.cpp
)
list(APPEND QUARNEL_SOURCES
  transfer/csv_file_picker.h transfer/csv_file_picker.cpp
  transfer/csv_file_saver.h transfer/csv_file_saver.cpp
  transfer/import_screen.h transfer/import_screen.cpp
)
list(APPEND QUARNEL_QML
  transfer/ImportScreenView.qml
  transfer/FileIcon.qml
)
