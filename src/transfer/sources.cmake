# CSV import and export.
list(APPEND QUARNEL_SOURCES
)
