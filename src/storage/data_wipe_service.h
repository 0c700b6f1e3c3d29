#pragma once

#include <QCoroTask>

// Removes everything this device keeps about the vault: the settings store,
// the master password kept for biometric unlock in the keyring, and the
// vault database. Used by the remote wipe and the settings screen's
// close-and-reset action. No state of its own.
class DataWipeService
{
public:
    // In this order: clear the settings store, delete the keyring entry
    // master_password_for_biometric (an absent entry or an unreachable
    // keyring is no failure), close and delete the database. Every step is
    // attempted; throws AppError at the end only when the cleared settings
    // could not be written to disk (the old values would come back at the
    // next start).
    QCoro::Task<void> wipeAllData();
};
