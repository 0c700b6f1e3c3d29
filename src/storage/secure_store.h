#pragma once

#include <QString>
#include <QCoroTask>
#include <optional>

// The desktop's secure credential store (Secret Service through QtKeychain).
// Never falls back to a plain-text file: without a reachable keyring every
// operation fails with AppError, which callers treat as "not available".
class SecureStore
{
public:
    static inline const QString serviceName = QStringLiteral("quarnel-vault");

    QCoro::Task<void> write(QString key, QString value);
    // Nothing when the key is absent.
    QCoro::Task<std::optional<QString>> read(QString key);
    // An absent key is not an error.
    QCoro::Task<void> remove(QString key);
};
