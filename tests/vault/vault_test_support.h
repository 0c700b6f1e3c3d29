#pragma once

// Shared by the vault screen tests: a fresh database per test, entries and
// categories written through DatabaseHelper with the test's key, and a home
// screen pushed on a Navigator and loaded.

#include "storage/database_test_support.h"

#include "app/navigator.h"
#include "common/diagnostics.h"
#include "crypto/crypto_service.h"
#include "vault/home_page.h"

#include <QCoroTask>
#include <QTest>
#include <memory>

struct EntryFields
{
    QString site;
    QString username;
    QString password;
    QString notes;
    QString url;
    QVariant categoryId;
};

inline qint64 addEntry(const VaultKey &key, const EntryFields &fields)
{
    PasswordRecord record{{QStringLiteral("site"), fields.site},
                          {QStringLiteral("username"), fields.username},
                          {QStringLiteral("password"), fields.password},
                          {QStringLiteral("notes"), fields.notes},
                          {QStringLiteral("url"), fields.url},
                          {QStringLiteral("category_id"), fields.categoryId}};
    return await(db().addPassword(record, key));
}

inline qint64 addCategory(const VaultKey &key, const QString &name)
{
    return await(db().addCategory(name, key));
}

// The lines of a capture that the home screen's update check did not write
// (it runs beside every load and logs each of its steps).
inline QStringList linesBesidesUpdateCheck(const DiagnosticCapture &log)
{
    QStringList lines;
    for (const QString &line : log.lines()) {
        if (!line.startsWith(QLatin1String("--- ")) && !line.startsWith(QLatin1String("[DEBUG]"))
            && !line.startsWith(QLatin1String("[ERROR")) && !line.startsWith(QLatin1String("[RESULTADO]")))
            lines << line;
    }
    return lines;
}

// Waits for a task that never throws (the screens' own coroutines).
inline void run(QCoro::Task<> &&task)
{
    QCoro::waitFor(std::move(task));
}

// A Navigator with the home screen on it, after its first load.
class HomeFixture
{
public:
    explicit HomeFixture(VaultKey key = randomVaultKey())
        : key(std::move(key))
    {
        home = nav.push(std::make_unique<MyHomePage>(this->key));
    }

    bool waitLoaded() { return QTest::qWaitFor([this] { return !home->isLoading(); }, 10'000); }

    QStringList shownSites() const
    {
        QStringList sites;
        for (const PasswordRecord &entry : home->shownEntries())
            sites << entry.value(QStringLiteral("site")).toString();
        return sites;
    }

    const MessageBar &bar() const { return *nav.messageBar(); }

    VaultKey key;
    Navigator nav;
    MyHomePage *home = nullptr;
};

// The stored, decrypted form of the live password rows, by id.
inline PasswordRecord storedEntry(const VaultKey &key, qint64 id)
{
    RawDatabase raw;
    const QList<QVariantMap> rows =
        raw.rows(QStringLiteral("SELECT * FROM passwords WHERE id = ?"), {id});
    if (rows.isEmpty())
        return {};
    PasswordRecord row = rows.first();
    for (const char *field : {"site", "username", "password", "notes", "url"}) {
        const QString name = QLatin1String(field);
        if (!row.value(name).isNull())
            row.insert(name, CryptoService::decryptNow(row.value(name).toString(), key));
    }
    return row;
}
