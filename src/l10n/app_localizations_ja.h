#pragma once

#include "l10n/app_localizations.h"
#include "l10n/catalogue_entries.h"

// The Japanese texts of the catalogue.
class AppLocalizationsJa final : public AppLocalizations
{
    Q_OBJECT

public:
    AppLocalizationsJa();

    QUARNEL_DECLARE_CATALOGUE_OVERRIDES
};
