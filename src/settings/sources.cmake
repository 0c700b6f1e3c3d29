# Settings screen and its dialogs.
list(APPEND QUARNEL_SOURCES
)
