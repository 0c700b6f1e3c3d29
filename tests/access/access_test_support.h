#pragma once

// Shared by the access-control tests: clean stores, a vault written the way
// setup writes it, and item lookup in a live window.

#include "app/message_bar.h"
#include "common/app_error.h"
#include "crypto/crypto_service.h"
#include "storage/secure_store.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QFile>
#include <QQuickItem>
#include <QString>
#include <QTest>
#include <QCoroTask>
#include <optional>

namespace AccessTest {

inline QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Empties the settings store, on disk too, and reloads it from the file.
inline void clearSettings()
{
    QCoro::waitFor(SettingsStore::instance().clear());
    SettingsStore::resetInstanceForTests();
}

inline void removeStoredPassword()
{
    SecureStore store;
    QCoro::waitFor(store.remove(key(SecureKeys::masterPasswordForBiometric)));
}

inline void storePassword(const QString &password)
{
    SecureStore store;
    QCoro::waitFor(store.write(key(SecureKeys::masterPasswordForBiometric), password));
}

inline std::optional<QString> storedPassword()
{
    SecureStore store;
    return QCoro::waitFor(store.read(key(SecureKeys::masterPasswordForBiometric)));
}

inline void setString(const char *name, const QString &value)
{
    QCoro::waitFor(SettingsStore::instance().setString(key(name), value));
}

inline void setBool(const char *name, bool value)
{
    QCoro::waitFor(SettingsStore::instance().setBool(key(name), value));
}

// The settings document as it is on disk, keys without the store's prefix.
inline QJsonObject settingsOnDisk()
{
    QFile file(SettingsStore::instance().filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject stored = QJsonDocument::fromJson(file.readAll()).object();
    QJsonObject plain;
    for (auto it = stored.begin(); it != stored.end(); ++it)
        plain.insert(it.key().mid(SettingsStore::keyPrefix.size()), it.value());
    return plain;
}

// What answering the biometric offer left behind: with `enabled`, the
// success bar alone, `password` in the keyring and the flag on disk;
// otherwise no bar, no keyring entry and no flag.
inline void checkBiometricOutcome(const MessageBar *bars, bool enabled, const QString &password)
{
    if (enabled) {
        QCOMPARE(bars->history().size(), 1);
        QCOMPARE(bars->last().text, QStringLiteral("Biometric unlock enabled! ✅"));
        QCOMPARE(bars->last().kind, MessageBar::Success);
        QCOMPARE(storedPassword(), std::optional<QString>(password));
        QCOMPARE(settingsOnDisk().value("is_biometric_enabled"), QJsonValue(true));
    } else {
        QVERIFY(bars->history().isEmpty());
        QCOMPARE(storedPassword(), std::nullopt);
        QVERIFY(!settingsOnDisk().contains("is_biometric_enabled"));
    }
}

// A master password with its salt, key and digest, derived once (the real
// 64 MiB derivation, off the test's thread).
struct Vault
{
    QString password;
    QByteArray salt;
    VaultKey key;
    QByteArray digest;

    static Vault derive(const QString &password)
    {
        Vault vault;
        vault.password = password;
        vault.salt = CryptoService::generateSalt();
        CryptoService crypto;
        vault.key = QCoro::waitFor(crypto.deriveKeyFromPassword(password, vault.salt));
        vault.digest = CryptoService::hashKeyNow(vault.key);
        return vault;
    }

    // What setup leaves in the settings store.
    void store() const
    {
        setString(SettingsKeys::masterSalt, QString::fromLatin1(salt.toBase64()));
        setString(SettingsKeys::masterHash, QString::fromLatin1(digest.toBase64()));
        setBool(SettingsKeys::isSetupComplete, true);
    }
};

// The first object called `name` below `root`, through both the object tree
// and the visual tree (pages and popups are not always object children).
inline QObject *findNamed(QObject *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QObject *child : root->children()) {
        if (QObject *found = findNamed(child, name))
            return found;
    }
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems()) {
            if (child->parent() == root)
                continue; // already searched as an object child
            if (QObject *found = findNamed(child, name))
                return found;
        }
    }
    return nullptr;
}

} // namespace AccessTest
