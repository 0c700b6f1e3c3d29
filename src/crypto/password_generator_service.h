#pragma once

#include <QString>

// Random passwords for vault entries: "xxxxxx-xxxxxx-" followed by a group of
// six holding three lower-case letters, one upper-case letter, one digit and
// one symbol in random order (20 characters). Every choice comes from the
// cryptographically secure random source. No state.
class PasswordGeneratorService
{
public:
    static inline const QString lowerCase = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    static inline const QString upperCase = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    static inline const QString digits = QStringLiteral("0123456789");
    static inline const QString symbols = QStringLiteral("!@#$%^&*()_+-=[]{}|;:,.<>?");

    static QString generatePassword();
};
