#pragma once

#include "storage/stored_password.h"

#include <QList>
#include <functional>

struct sqlite3;

// Reads the live password rows straight from SQLite's own statement API on
// an open connection. The home screen lists every row on each load, and
// Qt's driver turns each of the eleven columns into a QVariant first, which
// made the listing most of the load; here each value is read once, in the
// type the driver would have given. Throws AppError with SQLite's message.
QList<StoredPassword> readLivePasswords(sqlite3 *db);
// The same rows handed over in batches of up to batchSize rows (0: all in
// one), each as soon as it is read, so that work on them can start while
// the rest is read. Returns the number of rows.
qsizetype readLivePasswords(sqlite3 *db, qsizetype batchSize,
                            const std::function<void(QList<StoredPassword> &&)> &handOver);
