/*
 * Returns the build-time sync origin unless a test has stored a valid override, which then applies
 * process-wide.
 */
#include "sync/sync_base_url.h"

namespace {

QUrl &overridden()
{
    static QUrl url;
    return url;
}

} // namespace

QUrl syncBaseUrl()
{
    if (overridden().isValid())
        return overridden();
    return QUrl(QStringLiteral(QUARNEL_SYNC_BASE_URL));
}

void setSyncBaseUrlForTests(const QUrl &url)
{
    overridden() = url;
}
