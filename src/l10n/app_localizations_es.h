#pragma once

#include "l10n/app_localizations.h"
#include "l10n/catalogue_entries.h"

// The Spanish texts of the catalogue.
class AppLocalizationsEs final : public AppLocalizations
{
    Q_OBJECT

public:
    AppLocalizationsEs();

    QUARNEL_DECLARE_CATALOGUE_OVERRIDES
};
