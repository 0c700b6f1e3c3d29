#pragma once

// The entry the benchmarks fill a vault with: the i-th of a list, every
// text different, no category.

#include "storage/vault_records.h"

#include <QString>
#include <QVariant>

inline PasswordRecord benchEntry(int i)
{
    return PasswordRecord{
        {QStringLiteral("site"), QStringLiteral("site-%1.example.org").arg(i)},
        {QStringLiteral("username"), QStringLiteral("user%1@example.org").arg(i)},
        {QStringLiteral("password"), QStringLiteral("Xk2$pQ9!mZ7&vL4#-%1").arg(i)},
        {QStringLiteral("notes"), QStringLiteral("note %1").arg(i)},
        {QStringLiteral("url"), QStringLiteral("https://site-%1.example.org/login").arg(i)},
        {QStringLiteral("category_id"), QVariant()},
    };
}
