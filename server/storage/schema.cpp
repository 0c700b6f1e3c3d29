/*
 * Keeps an ordered list of schema steps, each with SQLite and PostgreSQL DDL, and applies the
 * missing ones. migrateSchema reads the stored version from a one-row schema_version table inside
 * one write transaction. It then runs every later step in array order, using the current back
 * end's statements, and records each new version as it goes. currentSchemaVersion reads the last
 * entry, so the array must stay in ascending order.
 */
#include "storage/schema.h"

#include "storage/database.h"

#include <QStringList>

namespace {

// One schema step: the version it produces and the DDL that reaches it on each back end.
struct Migration
{
    int version;
    QStringList sqlite;
    QStringList postgres;
};

// Appended to, never edited: each step moves version N-1 to N.
const Migration migrations[] = {
    {1,
     {
         QStringLiteral("CREATE TABLE accounts (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, "
                        "token_digest TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL, vault_salt TEXT, "
                        "vault_verification TEXT, change_seq BIGINT NOT NULL DEFAULT 0)"),
     },
     {
         QStringLiteral("CREATE TABLE accounts (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, name TEXT NOT NULL "
                        "UNIQUE, token_digest TEXT NOT NULL UNIQUE, created_at TEXT NOT NULL, vault_salt TEXT, "
                        "vault_verification TEXT, change_seq BIGINT NOT NULL DEFAULT 0)"),
     }},
    // The address a device last called from, to tell machines apart.
    {2,
     {QStringLiteral("ALTER TABLE devices ADD COLUMN last_address TEXT")},
     {QStringLiteral("ALTER TABLE devices ADD COLUMN last_address TEXT")}},
};

// Tables whose DDL is the same on both back ends.
const QStringList commonTables = {
    QStringLiteral("CREATE TABLE devices (account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE, "
                   "device_id TEXT NOT NULL, name TEXT NOT NULL, os TEXT NOT NULL, registered_at TEXT NOT NULL, "
                   "last_seen_at TEXT, revoked_at TEXT, marks_issued BIGINT NOT NULL DEFAULT 0, "
                   "PRIMARY KEY (account_id, device_id))"),
    QStringLiteral("CREATE TABLE records (account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE, "
                   "kind SMALLINT NOT NULL, uuid TEXT NOT NULL, updated_us BIGINT NOT NULL, seq BIGINT NOT NULL, "
                   "writer TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (account_id, kind, uuid))"),
    QStringLiteral("CREATE INDEX records_by_seq ON records (account_id, seq)"),
    QStringLiteral("CREATE TABLE marks (account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE CASCADE, "
                   "device_id TEXT NOT NULL, mark TEXT NOT NULL, seq BIGINT NOT NULL, issued BIGINT NOT NULL, "
                   "PRIMARY KEY (account_id, device_id, mark))"),
    QStringLiteral("CREATE TABLE seen_signatures (account_id BIGINT NOT NULL REFERENCES accounts(id) ON DELETE "
                   "CASCADE, signature TEXT NOT NULL, expires_us BIGINT NOT NULL, "
                   "PRIMARY KEY (account_id, signature))"),
    QStringLiteral("CREATE INDEX seen_signatures_by_expiry ON seen_signatures (expires_us)"),
};

} // namespace

int currentSchemaVersion()
{
    // The last entry's version, which is 2 with the two steps here.
    return migrations[std::size(migrations) - 1].version;
}

void migrateSchema(Database &db)
{
    db.writeTransaction([&] {
        db.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)"));
        if (db.backend() == Backend::Postgres) {
            // Several instances may start at once on one database.
            db.execute(QStringLiteral("LOCK TABLE schema_version IN EXCLUSIVE MODE"));
        }
        QSqlQuery &q = db.run(QStringLiteral("SELECT version FROM schema_version"));
        // A table with no row means a new database: it starts at 0 and gets the row that the
        // UPDATEs below change.
        int version = 0;
        if (q.next())
            version = q.value(0).toInt();
        else
            db.run(QStringLiteral("INSERT INTO schema_version (version) VALUES (0)"));
        q.finish();
        // A stored version above the last step means tables this code does not know. The error is
        // not retryable, since trying again changes nothing.
        if (version > currentSchemaVersion())
            throw DbError("the database was written by a newer version of this server (schema "
                              + std::to_string(version) + ")",
                          false);
        // A fresh database at 0 runs step 1, then the shared tables, then step 2, and ends at 2. A
        // database at 1 runs only step 2.
        for (const Migration &m : migrations) {
            if (m.version <= version)
                continue;
            for (const QString &sql : db.backend() == Backend::Sqlite ? m.sqlite : m.postgres)
                db.execute(sql);
            // The shared tables reference accounts, so they follow step 1, and they must exist
            // before step 2 alters devices.
            if (m.version == 1) {
                for (const QString &sql : commonTables)
                    db.execute(sql);
            }
            // Set after each step, so the stored version names the last step whose statements ran.
            db.run(QStringLiteral("UPDATE schema_version SET version = ?"), {m.version});
        }
    });
}
