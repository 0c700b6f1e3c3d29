#pragma once

#include <QByteArray>
#include <QString>
#include <QCoroTask>

// Records a newly created vault in the settings store, in this order:
// master_salt, master_hash, is_setup_complete, device_id; each write has
// reached the disk before the next starts. Throws AppError at the first
// write that did not reach the disk and writes nothing after it, so the
// setup flag never stands on disk without the salt and digest it needs
// (a vault whose salt is lost cannot be opened again).
QCoro::Task<void> storeNewVaultSettings(QByteArray salt, QByteArray digest, QString deviceId);
