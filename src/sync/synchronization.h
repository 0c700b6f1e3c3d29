#pragma once

#include "sync/api_service.h"

#include <QString>
#include <QCoroTask>

// The part of a synchronization run that needs no screen: read the mark
// (1970-01-01T00:00:00.000Z before the first run), collect the rows changed
// since, send them, merge the service's changes (categories, then
// passwords) and store the new mark. Runs to its end even when the screen
// that started it is gone. Throws what the client, the database or the
// settings store throw; the mark is then left as it was.
QCoro::Task<void> synchronizeVault(ApiService api, QString apiToken, QString deviceId);

// How many runs have started and not yet ended (successfully or not). Tests
// wait for none before they move the vault's files.
int runningSynchronizations();
