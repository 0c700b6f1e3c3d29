#pragma once

#include <QString>

// The per-user application data directory ($XDG_DATA_HOME/quarnel-vault),
// created (mode 0700) when missing. Computed the same way on every call, so
// opening and deleting a file always agree on its path.
QString appDataDirectory();
QString appDataFilePath(const QString &fileName);
