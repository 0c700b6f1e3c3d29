#pragma once

#include "common/app_error.h"

#include <QString>
#include <QStringList>

// The catalogue's text for a failure the program can explain, in the current
// language; `details` are the failure's values (see KnownFailure). For the
// UI thread only.
QString knownFailureText(KnownFailure known, const QStringList &details);
