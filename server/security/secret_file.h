#pragma once

#include <QString>

#include <optional>

// Reads a small secret that an operator keeps in a file of its own (a
// database password): a regular file no one but its owner may read or
// write. Trailing line breaks are dropped. nullopt with *error otherwise.
std::optional<QByteArray> readSecretFile(const QString &path, QString *error);
