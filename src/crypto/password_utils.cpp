/*
 * Scores a password by its length and by which ASCII character classes it contains, then maps the
 * score to one of four caller-supplied labels and a matching colour. An empty password gets no
 * label and the grey colour.
 */
#include "crypto/password_utils.h"

#include <algorithm>

namespace {

bool isSpecial(char16_t c)
{
    switch (c) {
    case u'!': case u'@': case u'#': case u'$': case u'%': case u'^': case u'&':
    case u'*': case u'(': case u')': case u',': case u'.': case u'?': case u'"':
    case u':': case u'{': case u'}': case u'|': case u'<': case u'>':
        return true;
    default:
        return false;
    }
}

} // namespace

PasswordAnalysis PasswordUtils::checkPasswordStrength(const QString &password, const QString &veryWeak,
                                                      const QString &weak, const QString &good,
                                                      const QString &strong)
{
    if (password.isEmpty())
        return PasswordAnalysis{0.0, QString(), greyColor};

    bool upper = false, lower = false, digit = false, special = false;
    // The else-if chain counts each character for at most one class; characters in none of them,
    // such as spaces, accented letters or '-', add no point.
    for (const QChar ch : password) {
        const char16_t c = ch.unicode();
        if (c >= u'A' && c <= u'Z')
            upper = true;
        else if (c >= u'a' && c <= u'z')
            lower = true;
        else if (c >= u'0' && c <= u'9')
            digit = true;
        else if (isSpecial(c))
            special = true;
    }

    const qsizetype length = password.size(); // UTF-16 code units
    // Example: "Password1" has 9 code units, so it gets the 8-unit point but not the 12-unit one,
    // plus upper, lower and digit: 4 points, strength 4/6 ≈ 0.67.
    const int score = int(length >= 8) + int(length >= 12) + int(upper) + int(lower) + int(digit)
                      + int(special);
    const double strength = std::min(1.0, score / 6.0);

    // The thresholds split the 0 to 6 points as follows: 0 or 1 is very weak, 2 or 3 (0.33, 0.5)
    // is weak, 4 or 5 (0.67, 0.83) is good, and only all 6 points reach strong.
    if (strength < 0.3)
        return PasswordAnalysis{strength, veryWeak, redColor};
    if (strength < 0.6)
        return PasswordAnalysis{strength, weak, orangeColor};
    if (strength < 0.9)
        return PasswordAnalysis{strength, good, blueColor};
    return PasswordAnalysis{strength, strong, greenColor};
}
