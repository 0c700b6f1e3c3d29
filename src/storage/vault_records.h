#pragma once

#include <QVariantMap>

// One row of `passwords` / `categories` keyed by column name: the stored
// form (encrypted texts) as read from the database, or a screen's decrypted
// copy. NULL columns are empty QVariants.
using PasswordRecord = QVariantMap;
using CategoryRecord = QVariantMap;
