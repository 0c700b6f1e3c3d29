#pragma once

#include <QString>
#include <optional>

// The per-user application data directory ($XDG_DATA_HOME/quarnel-vault),
// created with mode 0700 when missing and narrowed to 0700 when found
// looser. Computed the same way on every call, so opening and deleting a
// file always agree on its path.
QString appDataDirectory();
QString appDataFilePath(const QString &fileName);

// Whether `path` is a symbolic link (not followed).
bool isSymbolicLink(const QString &path);

// The first of the vault's own files (passwords.db, settings.json) that is a
// symbolic link. The program refuses to start then: opening or wiping a file
// through a link would touch the link's target, or leave it behind.
std::optional<QString> symlinkedDataFile();

// The message shown and logged for such a file.
QString symlinkRefusal(const QString &path);
