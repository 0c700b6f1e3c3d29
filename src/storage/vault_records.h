#pragma once

#include <QVariantMap>

// One row of `passwords` / `categories` keyed by column name: the stored
// form (encrypted texts) as read from the database, or a screen's decrypted
// copy. NULL columns are empty QVariants.
using PasswordRecord = QVariantMap;
using CategoryRecord = QVariantMap;

#include <QString>

// Column names as record keys, shared by everything that reads records.
namespace RecordFields {
inline const QString id = QStringLiteral("id");
inline const QString uuid = QStringLiteral("uuid");
inline const QString categoryId = QStringLiteral("category_id");
inline const QString site = QStringLiteral("site");
inline const QString username = QStringLiteral("username");
inline const QString password = QStringLiteral("password");
inline const QString notes = QStringLiteral("notes");
inline const QString url = QStringLiteral("url");
inline const QString name = QStringLiteral("name");
inline const QString isDeleted = QStringLiteral("is_deleted");
inline const QString createdAt = QStringLiteral("created_at");
inline const QString updatedAt = QStringLiteral("updated_at");
} // namespace RecordFields
