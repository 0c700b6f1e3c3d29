/*
 * Keeps accounts, their devices, vault parameters and seen request signatures in the database
 * through Database::run, and wraps each change in writeTransaction. Tokens enter only as digests:
 * create and rotateToken store them, and findByTokenDigest looks them up, on PostgreSQL through a
 * prepared libpq pipeline. registerDevice ties these together: it records the signature, checks
 * the device's state and sets or compares the vault before it upserts the device. Timestamps are
 * stored as text from formatMark.
 */
#include "storage/account_store.h"

#include "storage/database.h"
#include "storage/pg_pipeline.h"
#include "sync/timestamp_text.h"

namespace {

// The current time in the text form written to the *_at columns.
QString nowText()
{
    return QString::fromStdString(formatMark(nowMicros()));
}

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// The id of the named account, or nothing; finish releases the result before the caller's next
// statement.
std::optional<qint64> accountId(Database &db, const QString &name)
{
    QSqlQuery &query = db.run(QStringLiteral("SELECT id FROM accounts WHERE name = ?"), {name});
    std::optional<qint64> id;
    if (query.next())
        id = query.value(0).toLongLong();
    query.finish();
    return id;
}

constexpr qsizetype maxAccountNameCharacters = 200;

} // namespace

// Returns the first rule the name breaks, as a message for the operator, or nothing when it
// passes: empty, only whitespace, more than 200 characters, or holding a control character or a
// line or paragraph separator.
std::optional<QString> accountNameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("an account name cannot be empty");
    if (name.trimmed().isEmpty())
        return QStringLiteral("an account name cannot be blank");
    // Counted in code points, so a character outside the Basic Multilingual Plane counts once even
    // though it takes two UTF-16 units.
    const QList<uint> characters = name.toUcs4();
    if (characters.size() > maxAccountNameCharacters)
        return QStringLiteral("an account name has at most %1 characters").arg(maxAccountNameCharacters);
    for (const uint c : characters) {
        const QChar::Category category = QChar::category(char32_t(c));
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph)
            return QStringLiteral("an account name cannot hold control characters or line breaks");
    }
    return std::nullopt;
}

bool AccountStore::create(const QString &name, const std::string &tokenDigest)
{
    // The lookup and the insert share one transaction, and an existing name returns false and
    // inserts nothing.
    return m_db.writeTransaction([&] {
        if (accountId(m_db, name))
            return false;
        m_db.run(QStringLiteral("INSERT INTO accounts (name, token_digest, created_at) VALUES (?, ?, ?)"),
                 {name, q(tokenDigest), nowText()});
        return true;
    });
}

std::vector<AccountSummary> AccountStore::list()
{
    std::vector<AccountSummary> accounts;
    QSqlQuery &query = m_db.run(QStringLiteral(
        "SELECT a.name, a.created_at, a.vault_salt IS NOT NULL, "
        "(SELECT COUNT(*) FROM devices d WHERE d.account_id = a.id AND d.revoked_at IS NULL) "
        "FROM accounts a ORDER BY a.name"));
    // Columns 3 and 2 are read in that order, so each summary gets the count of unrevoked devices
    // before the vault flag.
    while (query.next())
        accounts.push_back({query.value(0).toString(), query.value(1).toString(), query.value(3).toInt(),
                            query.value(2).toBool()});
    query.finish();
    return accounts;
}

bool AccountStore::rotateToken(const QString &name, const std::string &tokenDigest)
{
    return m_db.writeTransaction([&] {
        // True only when exactly one row changed, so an unknown name gives false.
        return m_db.run(QStringLiteral("UPDATE accounts SET token_digest = ? WHERE name = ?"), {q(tokenDigest), name})
                   .numRowsAffected()
               == 1;
    });
}

bool AccountStore::remove(const QString &name)
{
    return m_db.writeTransaction([&] {
        const auto id = accountId(m_db, name);
        if (!id)
            return false;
        // Spelled out rather than left to ON DELETE CASCADE, which SQLite
        // honours only with foreign keys switched on.
        for (const char *table : {"seen_signatures", "marks", "records", "devices"})
            m_db.run(QStringLiteral("DELETE FROM %1 WHERE account_id = ?").arg(QLatin1String(table)), {*id});
        // The account row goes last, after every row that names it.
        m_db.run(QStringLiteral("DELETE FROM accounts WHERE id = ?"), {*id});
        return true;
    });
}

std::optional<std::vector<DeviceSummary>> AccountStore::devices(const QString &accountName)
{
    // An unknown account gives nothing, while a known account without devices gives an empty list.
    const auto id = accountId(m_db, accountName);
    if (!id)
        return std::nullopt;
    std::vector<DeviceSummary> devices;
    QSqlQuery &query =
        m_db.run(QStringLiteral("SELECT device_id, name, os, registered_at, last_seen_at, revoked_at, last_address "
                                "FROM devices WHERE account_id = ? ORDER BY registered_at, device_id"),
                 {*id});
    while (query.next())
        devices.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                           query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                           query.value(6).toString()});
    query.finish();
    return devices;
}

RevokeResult AccountStore::revoke(const QString &accountName, const QString &deviceId)
{
    return m_db.writeTransaction([&] {
        const auto id = accountId(m_db, accountName);
        if (!id)
            return RevokeResult::NoSuchAccount;
        QSqlQuery &query = m_db.run(
            QStringLiteral("SELECT revoked_at FROM devices WHERE account_id = ? AND device_id = ?"), {*id, deviceId});
        if (!query.next())
            return RevokeResult::NoSuchDevice;
        // A revoked device keeps its row with revoked_at set, so revoking it a second time answers
        // AlreadyRevoked.
        const bool already = !query.value(0).isNull();
        query.finish();
        if (already)
            return RevokeResult::AlreadyRevoked;
        m_db.run(QStringLiteral("UPDATE devices SET revoked_at = ? WHERE account_id = ? AND device_id = ?"),
                 {nowText(), *id, deviceId});
        // Its marks prove nothing any more.
        m_db.run(QStringLiteral("DELETE FROM marks WHERE account_id = ? AND device_id = ?"), {*id, deviceId});
        return RevokeResult::Revoked;
    });
}

ForgetResult AccountStore::forget(const QString &accountName, const QString &deviceId)
{
    return m_db.writeTransaction([&] {
        const auto id = accountId(m_db, accountName);
        if (!id)
            return ForgetResult::NoSuchAccount;
        // Unlike revoke, this deletes the row itself, so deviceState answers Unknown afterwards
        // and registerDevice accepts the same device id again.
        const int removed =
            m_db.run(QStringLiteral("DELETE FROM devices WHERE account_id = ? AND device_id = ?"), {*id, deviceId})
                .numRowsAffected();
        if (removed == 0)
            return ForgetResult::NoSuchDevice;
        m_db.run(QStringLiteral("DELETE FROM marks WHERE account_id = ? AND device_id = ?"), {*id, deviceId});
        return ForgetResult::Forgotten;
    });
}

void AccountStore::noteAddress(qint64 accountId, const std::string &deviceId, const std::string &address)
{
    // Changes nothing when the device has no row.
    m_db.writeTransaction([&] {
        m_db.run(QStringLiteral("UPDATE devices SET last_address = ? WHERE account_id = ? AND device_id = ?"),
                 {q(address), accountId, q(deviceId)});
    });
}

std::optional<AccountRef> AccountStore::findByTokenDigest(const std::string &digest)
{
    // Asked on every request: on PostgreSQL through libpq's prepared
    // statements, where Qt's driver has the server parse each call anew.
    if (m_db.backend() == Backend::Postgres) {
        // One statement goes in, so flush gives one result, with the id in column 0 and the name
        // in column 1.
        PgPipeline pipeline(m_db.postgresConnection(), m_db.postgresPrepared());
        pipeline.add("quarnel_account_for_token", "SELECT id, name FROM accounts WHERE token_digest = $1::text",
                     {digest});
        const std::vector<PgResult> answers = pipeline.flush();
        if (answers.front().rows() == 0)
            return std::nullopt;
        const std::string_view name = answers.front().text(0, 1);
        return AccountRef{answers.front().integer(0, 0), QString::fromUtf8(name.data(), qsizetype(name.size()))};
    }
    // The same query through Qt for the other backend, giving nothing when no row holds the
    // digest.
    QSqlQuery &query = m_db.run(QStringLiteral("SELECT id, name FROM accounts WHERE token_digest = ?"), {q(digest)});
    std::optional<AccountRef> account;
    if (query.next())
        account = AccountRef{query.value(0).toLongLong(), query.value(1).toString()};
    query.finish();
    return account;
}

std::optional<std::pair<QString, QString>> AccountStore::vault(qint64 accountId)
{
    // An account whose vault was never set gives nothing, as does an unknown id.
    QSqlQuery &query = m_db.run(
        QStringLiteral("SELECT vault_salt, vault_verification FROM accounts WHERE id = ? AND vault_salt IS NOT NULL"),
        {accountId});
    std::optional<std::pair<QString, QString>> vault;
    if (query.next())
        vault = std::pair{query.value(0).toString(), query.value(1).toString()};
    query.finish();
    return vault;
}

DeviceState AccountStore::deviceState(qint64 accountId, const std::string &deviceId)
{
    QSqlQuery &query = m_db.run(
        QStringLiteral("SELECT revoked_at FROM devices WHERE account_id = ? AND device_id = ?"), {accountId, q(deviceId)});
    // No row means Unknown; a row with revoked_at empty means Active, and any other value means
    // Revoked.
    DeviceState state = DeviceState::Unknown;
    if (query.next())
        state = query.value(0).isNull() ? DeviceState::Active : DeviceState::Revoked;
    query.finish();
    return state;
}

RegisterResult AccountStore::registerDevice(qint64 accountId, const RegistrationRecord &record,
                                            const std::string &signature, qint64 signatureExpiresUs)
{
    return m_db.writeTransaction([&] {
        // Serialises the first registrations of one account.
        m_db.run(m_db.backend() == Backend::Postgres
                     ? QStringLiteral("SELECT id FROM accounts WHERE id = ? FOR UPDATE")
                     : QStringLiteral("SELECT id FROM accounts WHERE id = ?"),
                 {accountId})
            .finish();
        // A signature already recorded for this account ends the registration here as Replayed.
        if (!rememberSignature(m_db, accountId, signature, signatureExpiresUs))
            return RegisterResult::Replayed;
        if (deviceState(accountId, record.deviceId) == DeviceState::Revoked)
            return RegisterResult::Revoked;
        // The first device to register sets the vault's salt and verification, and each later one
        // must match both exactly or it gets VaultMismatch.
        const auto current = vault(accountId);
        if (!current) {
            m_db.run(QStringLiteral("UPDATE accounts SET vault_salt = ?, vault_verification = ? WHERE id = ?"),
                     {q(record.masterKeySalt), q(record.verificationHash), accountId});
        } else if (current->first != q(record.masterKeySalt) || current->second != q(record.verificationHash)) {
            return RegisterResult::VaultMismatch;
        }
        const QString now = nowText();
        // When the same device registers again, name, os and last_seen_at are replaced, while
        // registered_at keeps its first value.
        m_db.run(QStringLiteral("INSERT INTO devices (account_id, device_id, name, os, registered_at, last_seen_at) "
                                "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (account_id, device_id) DO UPDATE SET "
                                "name = excluded.name, os = excluded.os, last_seen_at = excluded.last_seen_at"),
                 {accountId, q(record.deviceId), q(record.deviceName), q(record.deviceOs), now, now});
        return RegisterResult::Registered;
    });
}

bool rememberSignature(Database &db, qint64 accountId, const std::string &signature, qint64 expiresUs)
{
    // Runs inside the caller's transaction and is true only when the row is new, since a repeated
    // signature hits the conflict clause and changes no rows.
    return db.run(QStringLiteral("INSERT INTO seen_signatures (account_id, signature, expires_us) VALUES (?, ?, ?) "
                                 "ON CONFLICT (account_id, signature) DO NOTHING"),
                  {accountId, q(signature), expiresUs})
               .numRowsAffected()
           == 1;
}

void forgetExpiredSignatures(Database &db, qint64 nowUs)
{
    db.writeTransaction([&] {
        // Only signatures that expired strictly before nowUs are deleted; one expiring at exactly
        // nowUs is kept.
        db.run(QStringLiteral("DELETE FROM seen_signatures WHERE expires_us < ?"), {nowUs});
    });
}
