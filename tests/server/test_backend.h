#pragma once

// Which database the server tests run on. With QUARNEL_SERVER_TEST_DB set
// to "postgresql" (CTest's *_postgresql entries), the first server started
// brings up a throw-away PostgreSQL cluster and every server gets a
// database of its own in it. Otherwise: SQLite in the server's data folder.

#include "postgres_cluster.h"
#include "support/sync_server_process.h"

inline bool usingPostgres()
{
    return qEnvironmentVariable("QUARNEL_SERVER_TEST_DB") == QLatin1String("postgresql");
}

// Points the server at its own PostgreSQL database when the tests run on
// PostgreSQL; then starts it.
inline bool startOnTestBackend(SyncServerProcess &server, const QStringList &extraArgs, QString *error)
{
    if (usingPostgres()) {
        PostgresCluster &cluster = PostgresCluster::instance();
        if (!cluster.start(error))
            return false;
        const QString address = cluster.createDatabase(error);
        if (address.isEmpty())
            return false;
        server.setDatabase(address);
    }
    if (!server.start(extraArgs)) {
        *error = server.errorText();
        return false;
    }
    return true;
}
