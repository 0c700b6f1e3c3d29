/*
 * Checks checkPasswordStrength against a points rule that the rows follow: one point each for a
 * lower-case letter a-z, an upper-case letter A-Z, a digit, a special character, a length of at
 * least 8 and a length of at least 12, so at most 6. The returned strength is the points over 6,
 * and the label and colour follow from the band the points fall in. The empty string gets no label
 * and the grey colour. The four label strings are passed in and expected back as the label.
 */
#include "crypto/password_utils.h"

#include <QtTest>

namespace {

const QString veryWeak = QStringLiteral("Very Weak");
const QString weak = QStringLiteral("Weak");
const QString good = QStringLiteral("Good");
const QString strong = QStringLiteral("Strong");

} // namespace

class TestPasswordUtils : public QObject
{
    Q_OBJECT

private slots:
    void scoresAndBands_data();
    void scoresAndBands();
    void specialClassMembers_data();
    void specialClassMembers();
    void coloursAreTheNamedShades();
};

void TestPasswordUtils::scoresAndBands_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("score");

    QTest::newRow("abc: lower case only") << QStringLiteral("abc") << 1;
    QTest::newRow("abcdefgh: lower case, 8 long") << QStringLiteral("abcdefgh") << 2;
    // Upper, lower, digit and length 8 give 4; the length-12 point needs three more characters, as
    // the next two rows show.
    QTest::newRow("Abcdefgh1") << QStringLiteral("Abcdefgh1") << 4;
    QTest::newRow("Abcdefgh1234!") << QStringLiteral("Abcdefgh1234!") << 6;
    QTest::newRow("Abcdefgh1234: all but special") << QStringLiteral("Abcdefgh1234") << 5;
    QTest::newRow("11 long") << QStringLiteral("abcdefghijk") << 2;
    QTest::newRow("12 long") << QStringLiteral("abcdefghijkl") << 3;
    // Seven units miss the length point, so the four classes alone give 4.
    QTest::newRow("7 long, four classes") << QStringLiteral("Ab1!xyz") << 4;
    QTest::newRow("digits only") << QStringLiteral("1234") << 1;
    QTest::newRow("upper case only") << QStringLiteral("ABC") << 1;
    QTest::newRow("special only") << QStringLiteral("!") << 1;
    // Letters outside A-Z and a-z count for no letter class.
    QTest::newRow("accented letters") << QStringLiteral("éÑ") << 0;
    QTest::newRow("eight accented letters") << QStringLiteral("éÉñÑüÜçÇ") << 1;
    QTest::newRow("Greek and Cyrillic") << QStringLiteral("ΑβγДж") << 0;
    QTest::newRow("fullwidth letters and digits") << QStringLiteral("ＡａＺ１") << 0;
    // Not special: _ + - = [ ] ; and the space.
    QTest::newRow("non-special punctuation, 8 long") << QStringLiteral("_+-=[]; ") << 1;
    QTest::newRow("spaces") << QStringLiteral("   ") << 0;
    // Length counts UTF-16 code units: each emoji here counts 2.
    QTest::newRow("four emoji: 8 units") << QStringLiteral("😀😀😀😀") << 1;
    QTest::newRow("a and three emoji: 7 units") << QStringLiteral("a😀😀😀") << 1;
    QTest::newRow("ab and three emoji: 8 units") << QStringLiteral("ab😀😀😀") << 2;
    QTest::newRow("six emoji: 12 units") << QStringLiteral("😀😀😀😀😀😀") << 2;
}

void TestPasswordUtils::scoresAndBands()
{
    QFETCH(QString, password);
    QFETCH(int, score);

    QString label;
    QColor color;
    // Bands by points: 0-1 Very Weak and red, 2-3 Weak and orange, 4-5 Good and blue, 6 Strong and
    // green. A non-empty string with 0 points, such as "spaces", still lands in the first band.
    if (score <= 1) {
        label = veryWeak;
        color = PasswordUtils::redColor;
    } else if (score <= 3) {
        label = weak;
        color = PasswordUtils::orangeColor;
    } else if (score <= 5) {
        label = good;
        color = PasswordUtils::blueColor;
    } else {
        label = strong;
        color = PasswordUtils::greenColor;
    }

    const PasswordAnalysis analysis = PasswordUtils::checkPasswordStrength(password, veryWeak, weak, good, strong);
    // The expected strength is the points over 6, e.g. 4 points give 0.666….
    QCOMPARE(analysis.strength, score / 6.0);
    QCOMPARE(analysis.label, label);
    QCOMPARE(analysis.color, color);
}

void TestPasswordUtils::specialClassMembers_data()
{
    QTest::addColumn<QChar>("character");
    QTest::addColumn<bool>("special");
    // Each of these characters must add the special point; each row is named by the character
    // itself.
    for (QChar c : QStringLiteral("!@#$%^&*(),.?\":{}|<>"))
        QTest::addRow("special %c", c.toLatin1()) << c << true;
    for (QChar c : QStringLiteral("_+-=[];/\\'`~ "))
        QTest::addRow("plain %c", c.toLatin1()) << c << false;
    // Non-ASCII punctuation counts as plain; these rows are named by code point instead of by the
    // character.
    for (QChar c : QStringLiteral("¡¿€£«»·"))
        QTest::addRow("plain U+%04X", unsigned(c.unicode())) << c << false;
}

void TestPasswordUtils::specialClassMembers()
{
    QFETCH(QChar, character);
    QFETCH(bool, special);
    // "x" gives the lower-case point; the character adds the special one.
    const PasswordAnalysis analysis =
        PasswordUtils::checkPasswordStrength(QStringLiteral("x") + character, veryWeak, weak, good, strong);
    // Two units never reach the length point, so the score is 1, plus 1 if the character is
    // special.
    QCOMPARE(analysis.strength, (special ? 2 : 1) / 6.0);
}

void TestPasswordUtils::coloursAreTheNamedShades()
{
    const PasswordAnalysis empty = PasswordUtils::checkPasswordStrength(QString(), veryWeak, weak, good, strong);
    QCOMPARE(empty.strength, 0.0);
    QVERIFY(empty.label.isEmpty());
    QCOMPARE(empty.color, PasswordUtils::greyColor);

    // Grey has no hue; the others sit in their hue ranges and are distinct.
    QCOMPARE(PasswordUtils::greyColor.hslSaturation(), 0);
    // hslHue runs 0-359, so red's range is checked at both ends of the circle, around 0.
    const auto hue = [](const QColor &c) { return c.hslHue(); };
    QVERIFY(hue(PasswordUtils::redColor) <= 10 || hue(PasswordUtils::redColor) >= 350);
    QVERIFY(hue(PasswordUtils::orangeColor) >= 25 && hue(PasswordUtils::orangeColor) <= 45);
    QVERIFY(hue(PasswordUtils::blueColor) >= 195 && hue(PasswordUtils::blueColor) <= 240);
    QVERIFY(hue(PasswordUtils::greenColor) >= 90 && hue(PasswordUtils::greenColor) <= 150);
    // hslSaturation runs 0-255.
    for (const QColor &c : {PasswordUtils::redColor, PasswordUtils::orangeColor, PasswordUtils::blueColor,
                            PasswordUtils::greenColor})
        QVERIFY(c.hslSaturation() > 80); // clearly coloured, unlike grey
}

QTEST_GUILESS_MAIN(TestPasswordUtils)
#include "tst_password_utils.moc"
