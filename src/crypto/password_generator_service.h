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

    // Shortest and longest password of a chosen length.
    static constexpr int minimumLength = 4;
    static constexpr int maximumLength = 1024;
    // `length` characters (minimumLength to maximumLength) from the lower-
    // case letters, upper-case letters, digits and, when `withSymbols`, the
    // symbols: at least one of each of those sets, the rest from all of
    // them, in random order. Every choice comes from the secure source.
    static QString generatePassword(int length, bool withSymbols);
};
