#pragma once

#include "l10n/app_localizations.h"
#include "l10n/catalogue_entries.h"

// The Portuguese texts of the catalogue.
class AppLocalizationsPt final : public AppLocalizations
{
    Q_OBJECT

public:
    AppLocalizationsPt();

    QUARNEL_DECLARE_CATALOGUE_OVERRIDES
};
