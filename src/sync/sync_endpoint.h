#pragma once

#include "sync/sync_link.h"

#include <QCoroTask>

// The endpoint this vault syncs with: the origin and pin a sync link stored
// in the settings, else the built-in origin with the system's certificate
// store. Read at every request, so a link takes effect at once everywhere.
SyncEndpoint currentSyncEndpoint();

// Keeps a link's origin and pin (the pin removed when the link has none).
// Completes with whether both reached the disk.
QCoro::Task<bool> storeSyncEndpoint(SyncEndpoint endpoint);
// Forgets where the vault syncs: token, origin, pin and the sync mark (a
// later link starts from the beginning, whatever service it names).
QCoro::Task<bool> forgetSyncLink();
