#pragma once

#include "l10n/app_localizations.h"
#include "l10n/catalogue_entries.h"

// The German texts of the catalogue.
class AppLocalizationsDe final : public AppLocalizations
{
    Q_OBJECT

public:
    AppLocalizationsDe();

    QUARNEL_DECLARE_CATALOGUE_OVERRIDES
};
