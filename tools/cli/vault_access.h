#pragma once

#include "crypto/vault_key.h"

#include <QString>
#include <QCoroTask>

class PasswordInput;
class SettingsStore;

// Opening the vault from the command line with the window program's own
// stores and checks: the settings document, the Argon2id derivation and
// the verification digest.
namespace VaultAccess {

// The settings store. Throws CliFailure when one of the vault's files is a
// symbolic link or the settings document cannot be read (the store sets such
// a document aside; the message names where).
SettingsStore &settings();

// Whether a vault exists here: setup complete, salt and digest stored.
bool vaultExists();

// Asks for the master password and derives the vault key; the digest must
// match the stored one. Throws CliFailure: no vault (1), wrong password (3).
QCoro::Task<VaultKey> unlock(const PasswordInput &input);

} // namespace VaultAccess
