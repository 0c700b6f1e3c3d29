#pragma once

#include "l10n/app_localizations.h"
#include "l10n/catalogue_entries.h"

#include <memory>

// The catalogue the program hands out: one object for the whole run that
// speaks whichever language is current and says so when that changes, so
// views bound to its texts and screens that compose texts follow at once.
class CurrentAppLocalizations final : public AppLocalizations
{
    Q_OBJECT

public:
    CurrentAppLocalizations();
    ~CurrentAppLocalizations() override;

    // Speaks `language` from now on (null means English); emits
    // languageChanged() when the language differs from the one spoken.
    void use(std::unique_ptr<AppLocalizations> language);

    QUARNEL_DECLARE_CATALOGUE_OVERRIDES

private:
    std::unique_ptr<AppLocalizations> m_language;
};
