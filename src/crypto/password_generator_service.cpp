#include "crypto/password_generator_service.h"

#include "crypto/secure_random.h"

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
