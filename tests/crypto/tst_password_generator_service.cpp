#include "crypto/password_generator_service.h"
#include "crypto/password_utils.h"

#include <QRegularExpression>
#include <QSet>
#include <array>
#include <QtTest>

namespace {

// Typed out here rather than taken from the class, so a slip in either shows.
const QString symbolSet = QStringLiteral("!@#$%^&*()_+-=[]{}|;:,.<>?");
const QString specialSymbols = QStringLiteral("!@#$%^&*(){}|:,.<>?"); // also in the meter's special class
const QString plainSymbols = QStringLiteral("_+-=[];");               // not special for the meter

} // namespace

class TestPasswordGeneratorService : public QObject
{
    Q_OBJECT

private slots:
    void generatedPasswordsHaveTheShapeAndScore();
    void lettersAreUniform();
    void chosenLength_data();
    void chosenLength();
};

void TestPasswordGeneratorService::generatedPasswordsHaveTheShapeAndScore()
{
    QCOMPARE(specialSymbols.size() + plainSymbols.size(), symbolSet.size());

    static const QRegularExpression shape(QStringLiteral("^[a-z]{6}-[a-z]{6}-(.{6})$"));
    constexpr int samples = 3000;
    QSet<QString> seen;
    QSet<QChar> lettersSeen, symbolsSeen;
    // Which kinds of character turned up at each place of the mixed group.
    QSet<QString> kindAtPlace;

    for (int n = 0; n < samples; ++n) {
        const QString password = PasswordGeneratorService::generatePassword();
        QCOMPARE(password.size(), 20);
        const QRegularExpressionMatch match = shape.match(password);
        QVERIFY2(match.hasMatch(), qPrintable(password));
        seen.insert(password);
        for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12})
            lettersSeen.insert(password[i]);

        const QString group = match.captured(1);
        int lower = 0, upper = 0, digit = 0, symbol = 0;
        QChar symbolChar;
        for (int i = 0; i < group.size(); ++i) {
            const QChar c = group[i];
            QString kind;
            if (c >= u'a' && c <= u'z') {
                ++lower;
                kind = QStringLiteral("lower");
            } else if (c >= u'A' && c <= u'Z') {
                ++upper;
                kind = QStringLiteral("upper");
            } else if (c >= u'0' && c <= u'9') {
                ++digit;
                kind = QStringLiteral("digit");
            } else {
                QVERIFY2(symbolSet.contains(c), qPrintable(password));
                ++symbol;
                symbolChar = c;
                kind = QStringLiteral("symbol");
            }
            kindAtPlace.insert(kind + QString::number(i));
        }
        QVERIFY2(lower == 3 && upper == 1 && digit == 1 && symbol == 1, qPrintable(password));
        symbolsSeen.insert(symbolChar);

        // The hyphens never count as special; the symbol decides strong or good.
        const PasswordAnalysis analysis =
            PasswordUtils::checkPasswordStrength(password, "very weak", "weak", "good", "strong");
        if (specialSymbols.contains(symbolChar)) {
            QCOMPARE(analysis.strength, 1.0);
            QCOMPARE(analysis.label, QStringLiteral("strong"));
        } else {
            QVERIFY2(plainSymbols.contains(symbolChar), qPrintable(password));
            QCOMPARE(analysis.strength, 5.0 / 6.0);
            QCOMPARE(analysis.label, QStringLiteral("good"));
        }
    }

    // Different every time, every letter and symbol in use, and the shuffle
    // moves every kind of character to every place of the group.
    QCOMPARE(seen.size(), samples);
    QCOMPARE(lettersSeen.size(), 26);
    QCOMPARE(symbolsSeen.size(), symbolSet.size());
    for (const char *kind : {"lower", "upper", "digit", "symbol"})
        for (int i = 0; i < 6; ++i)
            QVERIFY2(kindAtPlace.contains(QLatin1String(kind) + QString::number(i)),
                     qPrintable(QStringLiteral("no %1 at place %2").arg(QLatin1String(kind)).arg(i)));
}

void TestPasswordGeneratorService::lettersAreUniform()
{
    // The twelve letters before the group, over many passwords. 26 does not
    // divide 256: "byte % 26" would make a..v come up 10 times for every 9
    // of w..z, a chi-square near 320 here; uniform letters give about 25
    // (25 degrees of freedom), and 80 is exceeded by chance once in ~10^7.
    constexpr int passwords = 20'000;
    std::array<qint64, 26> counts{};
    qint64 total = 0;
    for (int n = 0; n < passwords; ++n) {
        const QString password = PasswordGeneratorService::generatePassword();
        for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}) {
            const int letter = password.at(i).unicode() - 'a';
            QVERIFY(letter >= 0 && letter < 26);
            ++counts[size_t(letter)];
            ++total;
        }
    }
    const double expected = double(total) / 26;
    double chiSquare = 0;
    for (const qint64 count : counts)
        chiSquare += (count - expected) * (count - expected) / expected;
    QVERIFY2(chiSquare < 80, qPrintable(QStringLiteral("chi-square %1").arg(chiSquare)));
}

void TestPasswordGeneratorService::chosenLength_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("withSymbols");
    QTest::newRow("shortest") << 4 << true;
    QTest::newRow("shortest, no symbols") << 4 << false;
    QTest::newRow("40") << 40 << true;
    // Longer than one random byte can index: the shuffle draws two.
    QTest::newRow("300, no symbols") << 300 << false;
}

void TestPasswordGeneratorService::chosenLength()
{
    QFETCH(int, length);
    QFETCH(bool, withSymbols);
    constexpr int samples = 2000;
    QSet<QString> seen;
    // Which kinds turned up first and last: the one-of-each start is shuffled away.
    QSet<QString> kindAtEnds;
    for (int n = 0; n < samples; ++n) {
        const QString password = PasswordGeneratorService::generatePassword(length, withSymbols);
        QCOMPARE(password.size(), length);
        seen.insert(password);
        int lower = 0, upper = 0, digit = 0, symbol = 0;
        for (int i = 0; i < password.size(); ++i) {
            const QChar c = password[i];
            QString kind;
            if (c >= u'a' && c <= u'z') {
                ++lower;
                kind = QStringLiteral("lower");
            } else if (c >= u'A' && c <= u'Z') {
                ++upper;
                kind = QStringLiteral("upper");
            } else if (c >= u'0' && c <= u'9') {
                ++digit;
                kind = QStringLiteral("digit");
            } else {
                QVERIFY2(withSymbols && symbolSet.contains(c), qPrintable(password));
                ++symbol;
                kind = QStringLiteral("symbol");
            }
            if (i == 0 || i == password.size() - 1)
                kindAtEnds.insert(kind + (i == 0 ? QStringLiteral(" first") : QStringLiteral(" last")));
        }
        QVERIFY2(lower > 0 && upper > 0 && digit > 0 && (symbol > 0) == withSymbols, qPrintable(password));
    }
    // Four characters repeat by chance among 2000; longer ones never.
    if (length >= 12)
        QCOMPARE(seen.size(), samples);
    QCOMPARE(kindAtEnds.size(), withSymbols ? 8 : 6);
}

QTEST_GUILESS_MAIN(TestPasswordGeneratorService)
#include "tst_password_generator_service.moc"
