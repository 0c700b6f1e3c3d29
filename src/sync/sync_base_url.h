#pragma once

#include <QUrl>

// The sync service's origin (scheme, host, port), fixed when the program is
// built (QUARNEL_SYNC_BASE_URL). Tests that start their own server on a
// loopback port point the whole process at it instead.
QUrl syncBaseUrl();
void setSyncBaseUrlForTests(const QUrl &url);
