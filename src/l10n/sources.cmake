list(APPEND QUARNEL_SOURCES
  l10n/catalogue_entries.h
  l10n/app_localizations.h l10n/app_localizations.cpp
  l10n/app_localizations_de.h l10n/app_localizations_de.cpp
  l10n/app_localizations_en.h l10n/app_localizations_en.cpp
  l10n/app_localizations_es.h l10n/app_localizations_es.cpp
  l10n/app_localizations_fr.h l10n/app_localizations_fr.cpp
  l10n/app_localizations_ja.h l10n/app_localizations_ja.cpp
  l10n/app_localizations_pt.h l10n/app_localizations_pt.cpp
  l10n/current_app_localizations.h l10n/current_app_localizations.cpp
  l10n/system_language.h l10n/system_language.cpp
  l10n/known_failure_text.h l10n/known_failure_text.cpp
)
