#pragma once

#include "sync/sync_records.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

class Database;

struct AccountRef
{
    qint64 id = 0;
    QString name;
};

struct AccountSummary
{
    QString name;
    QString createdAt;
    int devices = 0;
    bool vaultSet = false;
};

struct DeviceSummary
{
    QString deviceId;
    QString name;
    QString os;
    QString registeredAt;
    QString lastSeenAt;
    QString revokedAt;
    QString lastAddress;
};

enum class DeviceState { Unknown, Active, Revoked };
enum class RegisterResult { Registered, Revoked, VaultMismatch, Replayed };
enum class RevokeResult { Revoked, AlreadyRevoked, NoSuchAccount, NoSuchDevice };
enum class ForgetResult { Forgotten, NoSuchAccount, NoSuchDevice };

// Why `name` cannot name a new account (empty, blank, longer than 200
// characters, or holding a control character or line break), or nullopt.
std::optional<QString> accountNameProblem(const QString &name);

// Accounts, their token digests and their devices.
class AccountStore
{
public:
    explicit AccountStore(Database &db) : m_db(db) {}

    // False when the name is taken.
    bool create(const QString &name, const std::string &tokenDigest);
    std::vector<AccountSummary> list();
    bool rotateToken(const QString &name, const std::string &tokenDigest);
    bool remove(const QString &name);
    std::optional<std::vector<DeviceSummary>> devices(const QString &accountName);
    RevokeResult revoke(const QString &accountName, const QString &deviceId);
    // Removes the device's record, revoked or not, with its marks: the
    // machine may register again (through restore or linking).
    ForgetResult forget(const QString &accountName, const QString &deviceId);
    // The client address of a device's last accepted request.
    void noteAddress(qint64 accountId, const std::string &deviceId, const std::string &address);

    std::optional<AccountRef> findByTokenDigest(const std::string &digest);
    // The vault's salt and verification digest, once a device has set them.
    std::optional<std::pair<QString, QString>> vault(qint64 accountId);
    DeviceState deviceState(qint64 accountId, const std::string &deviceId);

    // One transaction: the signature is remembered (replay check), then the
    // registration rules apply.
    RegisterResult registerDevice(qint64 accountId, const RegistrationRecord &record, const std::string &signature,
                                  qint64 signatureExpiresUs);

private:
    Database &m_db;
};

// Remembers a request signature until it leaves the time window; false when
// it was already seen. Call inside the request's write transaction.
bool rememberSignature(Database &db, qint64 accountId, const std::string &signature, qint64 expiresUs);
void forgetExpiredSignatures(Database &db, qint64 nowUs);
