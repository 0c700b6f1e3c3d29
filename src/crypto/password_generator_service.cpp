#include "crypto/password_generator_service.h"

#include "crypto/secure_random.h"

#include <QStringList>

#include <array>
#include <utility>

namespace {

// length characters, each picked independently and uniformly from set.
QString getRandomString(SecureRandom::IndexSource &random, int length, const QString &set)
{
    QString text(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        text[i] = set.at(random.uniformIndex(int(set.size())));
    return text;
}

// Uniform in [0, bound) for bounds above the source's 256: two draws make a
// number below 65536, rejected above the last whole multiple of bound.
int randomIndex(SecureRandom::IndexSource &random, int bound)
{
    if (bound <= 256)
        return random.uniformIndex(bound);
    const int limit = 65536 - 65536 % bound;
    for (;;) {
        const int value = random.uniformIndex(256) * 256 + random.uniformIndex(256);
        if (value < limit)
            return value % bound;
    }
}

} // namespace

QString PasswordGeneratorService::generatePassword()
{
    SecureRandom::IndexSource random;

    const QString first = getRandomString(random, 6, lowerCase);
    const QString second = getRandomString(random, 6, lowerCase);

    const QString lowers = getRandomString(random, 3, lowerCase);
    std::array<QChar, 6> group{
        lowers[0],
        lowers[1],
        lowers[2],
        getRandomString(random, 1, upperCase).at(0),
        getRandomString(random, 1, digits).at(0),
        getRandomString(random, 1, symbols).at(0),
    };

    // Fisher-Yates: i is drawn from 0..n-1 before n is decreased, so the
    // element at n-1 may stay where it is.
    for (int n = int(group.size()); n > 1;) {
        const int i = random.uniformIndex(n);
        --n;
        std::swap(group[n], group[i]);
    }

    QString password;
    password.reserve(20);
    password += first;
    password += QLatin1Char('-');
    password += second;
    password += QLatin1Char('-');
    for (QChar c : group)
        password += c;
    return password;
}

QString PasswordGeneratorService::generatePassword(int length, bool withSymbols)
{
    Q_ASSERT(length >= minimumLength && length <= maximumLength);
    SecureRandom::IndexSource random;
    QStringList sets{lowerCase, upperCase, digits};
    if (withSymbols)
        sets.append(symbols);
    const QString all = sets.join(QString());

    // One from each set first, so that none is missing; the rest from all.
    QString password;
    password.reserve(length);
    for (const QString &set : sets)
        password += getRandomString(random, 1, set);
    for (int i = int(sets.size()); i < length; ++i)
        password += all.at(randomIndex(random, int(all.size())));

    for (int n = int(password.size()); n > 1;) {
        const int i = randomIndex(random, n);
        --n;
        std::swap(password[n], password[i]);
    }
    return password;
}
