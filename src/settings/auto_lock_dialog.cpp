/*
 * Builds the idle-time choices the view shows, with texts taken from the current catalogue and the
 * current setting flagged.
 */
#include "settings/auto_lock_dialog.h"

#include "l10n/app_localizations.h"

#include <QVariantMap>

QVariantList AutoLockDialog::choices() const
{
    const AppLocalizations *texts = AppLocalizations::of();
    const std::pair<QString, int> choices[] = {{texts->never(), 0},
                                               {texts->oneMinute(), 1},
                                               {texts->threeMinute(), 3},
                                               {texts->fiveMinute(), 5},
                                               {texts->tenMinute(), 10}};
    QVariantList list;
    // Zero minutes stands for never; a current value outside the five choices marks none of them
    // as current.
    for (const auto &[text, minutes] : choices)
        list.append(QVariantMap{{QStringLiteral("text"), text},
                                {QStringLiteral("minutes"), minutes},
                                {QStringLiteral("current"), minutes == m_currentMinutes}});
    return list;
}
