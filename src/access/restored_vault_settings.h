#pragma once

#include "sync/sync_link.h"

#include <QString>
#include <QCoroTask>
#include <optional>

// Records a vault restored from the sync service in the settings store:
// master_salt, master_hash, device_id, a sync link's origin and pin when the
// restore used one, api_token (already encrypted), and
// is_setup_complete last, so the flag never stands on disk without what it
// needs to open and synchronize the vault. Each write has reached the disk
// before the next starts. Throws AppError at the first write that did not
// and writes nothing after it.
QCoro::Task<void> storeRestoredVaultSettings(QString masterSalt, QString masterHash, QString deviceId,
                                             QString encryptedToken, std::optional<SyncEndpoint> linked = {});
