#pragma once

#include "storage/stored_password.h"

#include <QList>

struct sqlite3;

// Reads the live password rows straight from SQLite's own statement API on
// an open connection. The home screen lists every row on each load, and
// Qt's driver turns each of the eleven columns into a QVariant first, which
// made the listing most of the load; here each value is read once, in the
// type the driver would have given. Throws AppError with SQLite's message.
QList<StoredPassword> readLivePasswords(sqlite3 *db);
