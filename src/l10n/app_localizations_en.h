#pragma once

#include "l10n/app_localizations.h"
#include "l10n/catalogue_entries.h"

// The English texts of the catalogue.
class AppLocalizationsEn final : public AppLocalizations
{
    Q_OBJECT

public:
    AppLocalizationsEn();

    QUARNEL_DECLARE_CATALOGUE_OVERRIDES
};
