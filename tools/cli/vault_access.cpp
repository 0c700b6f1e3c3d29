/*
 * Gives the commands their way into the stored vault. settings() returns the shared settings store
 * after refusing symbolically linked data files and a document the store set aside as unreadable.
 * vaultExists() tests for any sign of an earlier setup. unlock() reads the salt and expected
 * digest from the settings, derives a key from the password, and hashes and compares it with the
 * stored digest before returning it. Each failure becomes a CliFailure with a localized message.
 */
#include "vault_access.h"

#include "cli_failure.h"
#include "password_input.h"

#include "common/app_error.h"
#include "crypto/crypto_service.h"
#include "crypto/secret_text.h"
#include "l10n/app_localizations.h"
#include "storage/app_paths.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QDir>
#include <QFileInfo>

namespace VaultAccess {

namespace {

// The copy the store made of a document it could not read, newest first.
QString setAsideCopyOf(const QString &path)
{
    const QFileInfo file(path);
    const QStringList copies = file.dir().entryList({file.fileName() + QStringLiteral(".damaged-*")},
                                                    QDir::Files, QDir::Name | QDir::Reversed);
    // With no matching copy, the message falls back to the document's own path.
    return copies.isEmpty() ? path : file.dir().filePath(copies.first());
}

std::optional<QByteArray> decodedSetting(const SettingsStore &store, const char *key)
{
    const std::optional<QString> stored = store.getString(QString::fromLatin1(key));
    if (!stored)
        return std::nullopt;
    // Abort mode makes malformed base64 fail instead of yielding partial bytes, so a corrupt salt
    // or digest reads as missing.
    auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

} // namespace

SettingsStore &settings()
{
    if (const std::optional<QString> linked = symlinkedDataFile())
        throw CliFailure(ExitCode::failure, symlinkRefusal(*linked));
    const QString path = appDataFilePath(SettingsStore::fileName);
    const bool existed = QFileInfo::exists(path);
    SettingsStore &store = SettingsStore::instance();
    // The store only moves a document away when it could not read it.
    if (existed && !QFileInfo::exists(path))
        throw CliFailure(ExitCode::failure, AppLocalizations::of()->cliSettingsDamaged(setAsideCopyOf(path)));
    return store;
}

bool vaultExists()
{
    const SettingsStore &store = settings();
    // Any one of the three keys counts, so a half-finished setup still stops init from writing a
    // new salt.
    return store.getBool(QString::fromLatin1(SettingsKeys::isSetupComplete)).value_or(false)
        || store.contains(QString::fromLatin1(SettingsKeys::masterSalt))
        || store.contains(QString::fromLatin1(SettingsKeys::masterHash));
}

QCoro::Task<VaultKey> unlock(const PasswordInput &input)
{
    const AppLocalizations *texts = AppLocalizations::of();
    const SettingsStore &store = settings();
    // There is no vault only when both the flag and the salt are missing; a vault whose digest is
    // absent or unreadable gets the configuration error below instead.
    if (!store.getBool(QString::fromLatin1(SettingsKeys::isSetupComplete)).value_or(false)
        && !store.contains(QString::fromLatin1(SettingsKeys::masterSalt)))
        throw CliFailure(ExitCode::failure, texts->cliNoVault());
    const std::optional<QByteArray> salt = decodedSetting(store, SettingsKeys::masterSalt);
    const std::optional<QByteArray> expectedDigest = decodedSetting(store, SettingsKeys::masterHash);
    if (!salt || !expectedDigest)
        throw CliFailure(ExitCode::failure, texts->errorLoginConfigNotFound());

    QString password = input.read(texts->cliMasterPasswordPrompt());
    CryptoService crypto;
    VaultKey key;
    try {
        // The derivation shares the text's storage: wiped only once it is done.
        auto deriving = crypto.deriveKeyFromPassword(password, *salt);
        key = co_await deriving;
        wipeText(password);
    } catch (const AppError &error) {
        wipeText(password);
        throw CliFailure(ExitCode::failure, texts->errorLoginFailed(error.displayText()));
    }
    auto hashing = crypto.hashKeyForVerification(key);
    const QByteArray digest = co_await hashing;
    // A mismatch means a wrong password and gets its own exit code, separate from general
    // failures; the derived key is then discarded.
    if (!CryptoService::digestsEqual(digest, *expectedDigest))
        throw CliFailure(ExitCode::wrongPassword, texts->errorIncorrectMasterPassword());
    co_return key;
}

} // namespace VaultAccess
