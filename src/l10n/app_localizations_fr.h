#pragma once

#include "l10n/app_localizations.h"
#include "l10n/catalogue_entries.h"

// The French texts of the catalogue.
class AppLocalizationsFr final : public AppLocalizations
{
    Q_OBJECT

public:
    AppLocalizationsFr();

    QUARNEL_DECLARE_CATALOGUE_OVERRIDES
};
