// One-time codes: the published HOTP and TOTP vectors, Base32 as people
// paste it, the otpauth URIs sites hand out, and the notes line that holds
// an entry's key.

#include "crypto/secure_memory.h"
#include "otp/base32.h"
#include "otp/otp_code.h"
#include "otp/otp_notes.h"
#include "otp/otp_secret_input.h"
#include "otp/otpauth_uri.h"

#include <QtTest>

// Drives the one-time-code modules through Qt Test's data-driven pattern: each foo_data() slot
// declares columns and adds rows, and the matching foo() slot runs once per row, fetching its
// values with QFETCH. Keys go from Base32 text into SecretBytes and then into HOTP or TOTP codes,
// mostly by way of an otpauth URI parsed into OtpParameters. Other slots build URIs back from
// parameters, turn typed input into a notes line, split, rejoin and replace that line within an
// entry's notes, group digits for display, and check where a decoded key's bytes live. Slots share
// only the constant seeds and the bytesOf helper. Declaring OtpAlgorithm as a metatype here is
// what lets it be a column type and be read back by QFETCH.
Q_DECLARE_METATYPE(OtpAlgorithm)

namespace {

// Base32 of the RFC seeds "1234567890" repeated to 20, 32 and 64 bytes.
const QString seed20 = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQ");
// Thirty-two bytes are six full 5-byte groups plus 2 bytes, so the tail is 4 symbols and 4 padding
// characters; the 64-byte seed below leaves 4 bytes, giving 7 symbols and one '='.
const QString seed32 = QStringLiteral("GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZA====");
const QString seed64 = QStringLiteral(
    "GEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNBVGY3TQOJQGEZDGNA=");

// Copies a decoded key into a QByteArray so QCOMPARE can compare it with the expected bytes column
// and print both on a mismatch; the size is cast because SecretBytes reports a std::size_t.
QByteArray bytesOf(const SecretBytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

} // namespace

// Each private slot is run by the Qt Test harness, and a slot whose name ends in _data supplies
// the rows for the slot of the same name without the suffix.
class TestOtp : public QObject
{
    Q_OBJECT
private slots:
    void base32_data();
    void base32();
    void hotpRfc4226_data();
    void hotpRfc4226();
    void totpRfc6238_data();
    void totpRfc6238();
    void periodsAndDigits_data();
    void periodsAndDigits();
    void parseUri_data();
    void parseUri();
    void rejectedUris_data();
    void rejectedUris();
    void builtUriParsesBack_data();
    void builtUriParsesBack();
    void secretInput_data();
    void secretInput();
    void notesLine_data();
    void notesLine();
    void replacingTheNotesLine_data();
    void replacingTheNotesLine();
    void grouping_data();
    void grouping();
    // Has no _data partner, so it runs exactly once.
    void keyLivesInProtectedMemory();
};

void TestOtp::base32_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("bytes");
    // The canonical column is what Base32::normalized should return: upper case, no spaces and no
    // trailing padding.
    QTest::addColumn<QString>("canonical");

    QTest::newRow("one byte, padded") << "MY======" << true << QByteArray("f") << "MY";
    QTest::newRow("one byte, unpadded") << "MY" << true << QByteArray("f") << "MY";
    QTest::newRow("two bytes") << "MZXQ====" << true << QByteArray("fo") << "MZXQ";
    QTest::newRow("three bytes") << "MZXW6===" << true << QByteArray("foo") << "MZXW6";
    QTest::newRow("four bytes") << "MZXW6YQ=" << true << QByteArray("foob") << "MZXW6YQ";
    QTest::newRow("five bytes, no padding needed") << "MZXW6YTB" << true << QByteArray("fooba") << "MZXW6YTB";
    QTest::newRow("lower case") << "mzxw6ytb" << true << QByteArray("fooba") << "MZXW6YTB";
    QTest::newRow("spaces in groups") << " mzxw 6ytb " << true << QByteArray("fooba") << "MZXW6YTB";
    QTest::newRow("RFC seed") << seed20 << true << QByteArray("12345678901234567890") << seed20;
    // For rejected rows the bytes and canonical columns are never read, because the test slot
    // checks them only when valid is true.
    QTest::newRow("empty") << "" << false << QByteArray() << "";
    QTest::newRow("only spaces") << "   " << false << QByteArray() << "";
    QTest::newRow("only padding") << "========" << false << QByteArray() << "";
    QTest::newRow("digit 1 is not in the alphabet") << "MZXW6YT1" << false << QByteArray() << "";
    QTest::newRow("digit 8 is not in the alphabet") << "MZXW6YT8" << false << QByteArray() << "";
    QTest::newRow("digit 0 is not in the alphabet") << "MZXW6YT0" << false << QByteArray() << "";
    QTest::newRow("punctuation") << "MZXW-6YTB" << false << QByteArray() << "";
    QTest::newRow("padding in the middle") << "MY==MZXQ" << false << QByteArray() << "";
    // Five characters cannot be a padded group, since padded Base32 comes in groups of eight;
    // compare the accepted "MY======".
    QTest::newRow("padding of the wrong length") << "MY===" << false << QByteArray() << "";
    QTest::newRow("padding after a full group") << "MZXW6YTB========" << false << QByteArray() << "";
    // Eight symbols carry 5 bytes, and a partial group is legal only with 2, 4, 5 or 7 symbols; 1
    // symbol is 5 bits, 3 symbols are 15 bits and 6 symbols are 30 bits, none of which ends on a
    // byte boundary that an encoder would produce.
    QTest::newRow("one symbol left over") << "MZXW6YTBM" << false << QByteArray() << "";
    QTest::newRow("three symbols left over") << "MZXW6YTBMZX" << false << QByteArray() << "";
    QTest::newRow("six symbols left over") << "MZXW6YTBMZXW6Y" << false << QByteArray() << "";
}

void TestOtp::base32()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, canonical);

    const std::optional<SecretBytes> decoded = Base32::decode(text);
    QCOMPARE(decoded.has_value(), valid);
    // Decoding and normalizing must agree on validity, so the same text is run through both.
    QCOMPARE(Base32::normalized(text).has_value(), valid);
    if (valid) {
        // The optional is dereferenced only inside the valid branch, where the comparison above
        // has shown it holds a value.
        QCOMPARE(bytesOf(*decoded), bytes);
        QCOMPARE(*Base32::normalized(text), canonical);
    }
}

void TestOtp::hotpRfc4226_data()
{
    QTest::addColumn<quint64>("counter");
    QTest::addColumn<QString>("code");
    // The array index is the HOTP counter, so codes[3] is the expected code for count 3.
    const char *codes[] = {"755224", "287082", "359152", "969429", "338314",
                           "254676", "287922", "162583", "399871", "520489"};
    for (quint64 i = 0; i < 10; ++i)
        QTest::addRow("count %llu", static_cast<unsigned long long>(i)) << i << QString::fromLatin1(codes[i]);
}

void TestOtp::hotpRfc4226()
{
    QFETCH(quint64, counter);
    QFETCH(QString, code);
    const std::optional<SecretBytes> key = Base32::decode(seed20);
    QVERIFY(key);
    // All ten counters use the 20-byte seed, six digits and SHA-1.
    QCOMPARE(OtpCode::hotp(*key, counter, 6, OtpAlgorithm::Sha1), code);
}

void TestOtp::totpRfc6238_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<OtpAlgorithm>("algorithm");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("code");

    struct Vector
    {
        qint64 time;
        const char *sha1;
        const char *sha256;
        const char *sha512;
    };
    // The times go past the 32-bit range (20000000000 is well above 4294967296), so they are held
    // as qint64.
    const Vector vectors[] = {
        {59, "94287082", "46119246", "90693936"},
        {1111111109, "07081804", "68084774", "25091201"},
        {1111111111, "14050471", "67062674", "99943326"},
        {1234567890, "89005924", "91819424", "93441116"},
        {2000000000, "69279037", "90698825", "38618901"},
        {20000000000, "65353130", "77737706", "47863826"},
    };
    // Each time yields three rows, one per algorithm, and each algorithm gets the seed whose
    // length matches it: 20, 32 or 64 bytes.
    for (const Vector &v : vectors) {
        QTest::addRow("SHA1 T=%lld", v.time) << seed20 << OtpAlgorithm::Sha1 << v.time << QString::fromLatin1(v.sha1);
        QTest::addRow("SHA256 T=%lld", v.time)
            << seed32 << OtpAlgorithm::Sha256 << v.time << QString::fromLatin1(v.sha256);
        QTest::addRow("SHA512 T=%lld", v.time)
            << seed64 << OtpAlgorithm::Sha512 << v.time << QString::fromLatin1(v.sha512);
    }
}

void TestOtp::totpRfc6238()
{
    QFETCH(QString, secret);
    QFETCH(OtpAlgorithm, algorithm);
    QFETCH(qint64, time);
    QFETCH(QString, code);

    // Through the URI, as an entry's notes line gives it.
    static const char *names[] = {"SHA1", "SHA256", "SHA512"};
    const QString uri = QStringLiteral("otpauth://totp/RFC:test?secret=%1&algorithm=%2&digits=8")
                            .arg(secret, QString::fromLatin1(names[int(algorithm)]));
    const std::optional<OtpParameters> parameters = OtpauthUri::parse(uri);
    QVERIFY(parameters);
    QCOMPARE(parameters->algorithm, algorithm);
    // digits=8 in the URI is what makes the expected codes eight characters long.
    QCOMPARE(OtpCode::totp(*parameters, time), code);
}

void TestOtp::periodsAndDigits_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("secondsLeft");

    // A 60 s period at T=119 is counter 1: the RFC 4226 code of count 1.
    QTest::newRow("60 s period, 6 digits") << "otpauth://totp/x?secret=" + seed20 + "&period=60" << qint64(119)
                                           << "287082" << 1;
    // At T=120 the counter is 120/60 = 2 and 120 mod 60 is 0, so the whole 60 s period is still
    // left.
    QTest::newRow("60 s period, start of counter 2") << "otpauth://totp/x?secret=" + seed20 + "&period=60"
                                                     << qint64(120) << "359152" << 60;
    // Counter 3 of a 10 s period, 7 digits: the last seven of 1726969429.
    QTest::newRow("10 s period, 7 digits") << "otpauth://totp/x?secret=" + seed20 + "&period=10&digits=7"
                                           << qint64(35) << "6969429" << 5;
    // With no period parameter the period is 30 s: T=59 gives counter 59/30 = 1 and leaves 30 - 29
    // = 1 second, the same code and countdown as the first row.
    QTest::newRow("30 s default, 6 digits") << "otpauth://totp/x?secret=" + seed20 << qint64(59) << "287082" << 1;
}

void TestOtp::periodsAndDigits()
{
    QFETCH(QString, uri);
    QFETCH(qint64, time);
    QFETCH(QString, code);
    QFETCH(int, secondsLeft);

    const std::optional<OtpParameters> parameters = OtpauthUri::parse(uri);
    QVERIFY(parameters);
    QCOMPARE(OtpCode::totp(*parameters, time), code);
    // The expected values all equal the period minus the time modulo the period: 60-59=1, 60-0=60,
    // 10-5=5, 30-29=1.
    QCOMPARE(OtpCode::secondsLeft(time, parameters->period), secondsLeft);
}

void TestOtp::parseUri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("account");
    QTest::addColumn<OtpAlgorithm>("algorithm");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("period");

    // The default algorithm, digit count and period (SHA-1, 6, 30) are expected whenever the URI
    // leaves them out.
    QTest::newRow("issuer prefix and parameter")
        << "otpauth://totp/Example:alice@google.com?secret=JBFHX9CSUMMI2IFV&issuer=Example" << "Example"
        << "alice@google.com" << OtpAlgorithm::Sha1 << 6 << 30;
    QTest::newRow("no issuer anywhere") << "otpauth://totp/alice@google.com?secret=JBFHX9CSUMMI2IFV" << ""
                                        << "alice@google.com" << OtpAlgorithm::Sha1 << 6 << 30;
    QTest::newRow("issuer only in the label") << "otpauth://totp/GitHub:octocat?secret=JBFHX9CSUMMI2IFV"
                                              << "GitHub" << "octocat" << OtpAlgorithm::Sha1 << 6 << 30;
    // When the label prefix and the issuer parameter disagree, the parameter's value is expected.
    QTest::newRow("issuer parameter wins over the prefix")
        << "otpauth://totp/Old:me?secret=JBFHX9CSUMMI2IFV&issuer=New" << "New" << "me" << OtpAlgorithm::Sha1 << 6
        << 30;
    // The label is percent-decoded before it is split, and the space that follows the colon must
    // not end up in the account name.
    QTest::newRow("percent-encoded label and space after the colon")
        << "otpauth://totp/ACME%20Co:%20john.doe%40email.com?secret=HXDMVJECJJWSRB3HWIZR4IFUGFTMXBOZ&issuer=ACME%20Co"
           "&algorithm=SHA1&digits=6&period=30"
        << "ACME Co" << "john.doe@email.com" << OtpAlgorithm::Sha1 << 6 << 30;
    // An encoded %3A must still split issuer from account, so the split has to happen after
    // decoding.
    QTest::newRow("encoded colon between issuer and account")
        << "otpauth://totp/Big%20Corp%3Aann?secret=JBFHX9CSUMMI2IFV" << "Big Corp" << "ann" << OtpAlgorithm::Sha1 << 6
        << 30;
    // Scheme, type, secret and algorithm are all expected to be accepted regardless of letter
    // case.
    QTest::newRow("upper-case scheme, lower-case secret and algorithm")
        << "OTPAUTH://TOTP/x?secret=jbakq3syrdoz7pza&algorithm=sha256" << "" << "x" << OtpAlgorithm::Sha256 << 6 << 30;
    QTest::newRow("SHA512, 8 digits, 60 s") << "otpauth://totp/x?algorithm=SHA512&digits=8&period=60&secret=JBFHX9CSUMMI2IFV"
                                            << "" << "x" << OtpAlgorithm::Sha512 << 8 << 60;
    QTest::newRow("unknown parameters ignored")
        << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&image=https%3A%2F%2Fexample.org%2Fa.png&counter=3" << "" << "x"
        << OtpAlgorithm::Sha1 << 6 << 30;
    // An empty label is accepted, with both issuer and account left empty.
    QTest::newRow("empty label") << "otpauth://totp/?secret=JBFHX9CSUMMI2IFV" << "" << "" << OtpAlgorithm::Sha1 << 6
                                 << 30;
    // Leading and trailing white space, tabs included, is trimmed before parsing.
    QTest::newRow("surrounding white space") << "  otpauth://totp/x?secret=JBFHX9CSUMMI2IFV \t" << "" << "x"
                                             << OtpAlgorithm::Sha1 << 6 << 30;
}

void TestOtp::parseUri()
{
    QFETCH(QString, uri);
    QFETCH(QString, issuer);
    QFETCH(QString, account);
    QFETCH(OtpAlgorithm, algorithm);
    QFETCH(int, digits);
    QFETCH(int, period);

    const std::optional<OtpParameters> parameters = OtpauthUri::parse(uri);
    QVERIFY(parameters);
    QCOMPARE(parameters->issuer, issuer);
    QCOMPARE(parameters->accountName, account);
    QCOMPARE(parameters->algorithm, algorithm);
    QCOMPARE(parameters->digits, digits);
    QCOMPARE(parameters->period, period);
    // Only checks that the stored secret still decodes; its exact text is not compared here.
    QVERIFY(Base32::decode(parameters->secret));
}

void TestOtp::rejectedUris_data()
{
    QTest::addColumn<QString>("uri");
    // Only totp URIs are accepted; counter-based ones are rejected even when well formed.
    QTest::newRow("counter-based") << "otpauth://hotp/x?secret=JBFHX9CSUMMI2IFV&counter=1";
    QTest::newRow("no secret") << "otpauth://totp/x?issuer=Example";
    QTest::newRow("no query") << "otpauth://totp/x";
    // A secret parameter that is present but empty counts the same as a missing one.
    QTest::newRow("empty secret") << "otpauth://totp/x?secret=";
    QTest::newRow("secret not Base32") << "otpauth://totp/x?secret=JBRUF4RFHVWA9RB8";
    QTest::newRow("MD5") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&algorithm=MD5";
    QTest::newRow("5 digits") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=5";
    QTest::newRow("9 digits") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=9";
    QTest::newRow("digits not a number") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&digits=six";
    // The period has to be positive: 0 and -30 are both rejected.
    QTest::newRow("period 0") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=0";
    QTest::newRow("negative period") << "otpauth://totp/x?secret=JBFHX9CSUMMI2IFV&period=-30";
    QTest::newRow("another scheme") << "https://example.org/?secret=JBFHX9CSUMMI2IFV";
    // A bare key is not a URI; turning one into a URI is OtpSecretInput's job, tested further
    // down.
    QTest::newRow("plain key") << "JBFHX9CSUMMI2IFV";
}

void TestOtp::rejectedUris()
{
    QFETCH(QString, uri);
    QVERIFY(!OtpauthUri::parse(uri));
}

void TestOtp::builtUriParsesBack_data()
{
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("account");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("uri");

    // The expected URIs leave out digits and period when they are 6 and 30, and algorithm when it
    // is SHA-1.
    QTest::newRow("plain") << "Mail" << "ann" << 6 << 30 << "otpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail";
    // A colon inside the issuer is encoded as %3A, while the colon that separates issuer from
    // account stays literal, so parsing can tell them apart.
    QTest::newRow("characters that need encoding")
        << "Big & Co: Mail" << "ann@example.org" << 6 << 30
        << "otpauth://totp/Big%20%26%20Co%3A%20Mail:ann%40example.org?secret=JBFHX9CSUMMI2IFV"
           "&issuer=Big%20%26%20Co%3A%20Mail";
    // Non-ASCII characters are encoded as their UTF-8 bytes, for example ä as %C3%A4.
    QTest::newRow("non-ASCII") << "Bäckerei" << "jürgen" << 6 << 30
                               << "otpauth://totp/B%C3%A4ckerei:j%C3%BCrgen?secret=JBFHX9CSUMMI2IFV&issuer=B%C3%A4ckerei";
    // Without an account the label is only the issuer, with no trailing colon.
    QTest::newRow("no account") << "Mail" << "" << 6 << 30 << "otpauth://totp/Mail?secret=JBFHX9CSUMMI2IFV&issuer=Mail";
    // Without an issuer there is neither a label prefix nor an issuer parameter.
    QTest::newRow("no issuer") << "" << "ann" << 6 << 30 << "otpauth://totp/ann?secret=JBFHX9CSUMMI2IFV";
    QTest::newRow("other digits and period")
        << "Mail" << "ann" << 8 << 60
        << "otpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail&digits=8&period=60";
}

void TestOtp::builtUriParsesBack()
{
    QFETCH(QString, issuer);
    QFETCH(QString, account);
    QFETCH(int, digits);
    QFETCH(int, period);
    QFETCH(QString, uri);

    // The algorithm is left at its default, so parsing a URI with no algorithm parameter must give
    // back that same value for the equality below to pass.
    OtpParameters parameters;
    parameters.secret = QStringLiteral("JBFHX9CSUMMI2IFV");
    parameters.issuer = issuer;
    parameters.accountName = account;
    parameters.digits = digits;
    parameters.period = period;
    QCOMPARE(OtpauthUri::build(parameters), uri);
    const std::optional<OtpParameters> back = OtpauthUri::parse(uri);
    QVERIFY(back);
    // Comparing whole structs needs an equality operator on OtpParameters and checks that every
    // field survives the round trip.
    QCOMPARE(*back, parameters);
}

void TestOtp::secretInput_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("username");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("line");

    // Empty or blank input is valid and means the entry has no key, giving an empty line rather
    // than a failure.
    QTest::newRow("empty: no key") << "" << "Mail" << "ann" << true << "";
    QTest::newRow("blank: no key") << "   " << "Mail" << "ann" << true << "";
    QTest::newRow("bare key") << "JBFHX9CSUMMI2IFV" << "Mail" << "ann" << true
                              << "otpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail";
    QTest::newRow("key in lower-case groups") << "jbsw y3dp ehpk 3pxp" << "Mail" << "ann" << true
                                              << "otpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail";
    QTest::newRow("site and user encoded") << "JBFHX9CSUMMI2IFV" << "My Bank" << "a:b@x.org" << true
                                           << "otpauth://totp/My%20Bank:a%3Ab%40x.org?secret=JBFHX9CSUMMI2IFV"
                                              "&issuer=My%20Bank";
    // A pasted URI is only trimmed: its lower-case secret and its own label are kept, and the site
    // and username arguments are ignored.
    QTest::newRow("URI kept as given") << " otpauth://totp/Git?secret=jbakq3syrdoz7pza&period=60 " << "Mail" << "ann"
                                       << true << "otpauth://totp/Git?secret=jbakq3syrdoz7pza&period=60";
    QTest::newRow("invalid key") << "JBRUF4RFHVWA9RB8" << "Mail" << "ann" << false << "";
    QTest::newRow("invalid URI") << "otpauth://totp/Git?secret=JBFHX9CSUMMI2IFV&digits=4" << "Mail" << "ann" << false
                                 << "";
    // A line break inside the input makes it invalid, since the result has to fit on a single
    // notes line.
    QTest::newRow("URI over two lines") << "otpauth://totp/Git?secret=JBSWY3DP\nEHPK3PXP" << "Mail" << "ann" << false
                                        << "";
    QTest::newRow("counter-based URI") << "otpauth://hotp/Git?secret=JBFHX9CSUMMI2IFV&counter=0" << "Mail" << "ann"
                                       << false << "";
}

void TestOtp::secretInput()
{
    QFETCH(QString, input);
    QFETCH(QString, site);
    QFETCH(QString, username);
    QFETCH(bool, valid);
    QFETCH(QString, line);

    // A nullopt result means the input was rejected, which is different from a valid empty line
    // meaning no key.
    const std::optional<QString> result = OtpSecretInput::uriLine(input, site, username);
    QCOMPARE(result.has_value(), valid);
    if (valid)
        QCOMPARE(*result, line);
}

void TestOtp::notesLine_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("others");
    QTest::addColumn<QString>("uri");

    const QString uri = QStringLiteral("otpauth://totp/Mail:ann?secret=JBFHX9CSUMMI2IFV&issuer=Mail");
    QTest::newRow("no key") << "just notes\nsecond line" << "just notes\nsecond line" << "";
    QTest::newRow("only the line") << uri << "" << uri;
    QTest::newRow("line last") << "hello\n" + uri << "hello" << uri;
    QTest::newRow("line in the middle") << "a\n  " + uri + "  \nb" << "a\nb" << uri;
    // A URI line whose secret fails to decode is not taken as the key line and stays among the
    // other lines.
    QTest::newRow("first valid line counts") << "otpauth://totp/x?secret=BAD1\n" + uri << "otpauth://totp/x?secret=BAD1"
                                             << uri;
    // Only one key line is taken out; any later line containing a URI stays in the other lines.
    QTest::newRow("second key stays in the notes") << uri + "\nold: otpauth://totp/y?secret=MY" << "old: otpauth://totp/y?secret=MY"
                                                   << uri;
    QTest::newRow("a counter-based URI is a note") << "otpauth://hotp/x?secret=MY&counter=1"
                                                   << "otpauth://hotp/x?secret=MY&counter=1" << "";
}

void TestOtp::notesLine()
{
    QFETCH(QString, notes);
    QFETCH(QString, others);
    QFETCH(QString, uri);

    // split separates the notes into the remaining text, the key line and the index at which that
    // line sat.
    const OtpNotes::Split split = OtpNotes::split(notes);
    QCOMPARE(split.otherLines, others);
    QCOMPARE(split.uriLine, uri);
    // hasSecret must agree with split about whether a key line exists.
    QCOMPARE(OtpNotes::hasSecret(notes), !uri.isEmpty());
    // Putting the line back where it was gives the notes unchanged (but for
    // the line's own surrounding spaces).
    if (!uri.isEmpty() && !notes.contains(QStringLiteral("  ")))
        QCOMPARE(OtpNotes::join(split.otherLines, split.uriLine, split.lineIndex), notes);
}

void TestOtp::replacingTheNotesLine_data()
{
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("result");

    // Both lines are valid totp URIs, so either can be found again as the key line.
    const QString a = QStringLiteral("otpauth://totp/A?secret=JBFHX9CSUMMI2IFV");
    const QString b = QStringLiteral("otpauth://totp/B?secret=MZXW6YTB");
    QTest::newRow("added to empty notes") << "" << a << a;
    // With no existing key line, the new line is appended after the notes on a line of its own.
    QTest::newRow("added after the notes") << "hi\nthere" << a << "hi\nthere\n" + a;
    QTest::newRow("replaced in place") << "hi\n" + a + "\nthere" << b << "hi\n" + b + "\nthere";
    // Removing the line also removes its line break, so no blank line is left behind.
    QTest::newRow("removed") << "hi\n" + a + "\nthere" << "" << "hi\nthere";
    // When the key line was the whole of the notes, removing it leaves the notes empty.
    QTest::newRow("removed, notes empty") << a << "" << "";
    QTest::newRow("nothing to remove") << "hi" << "" << "hi";
}

void TestOtp::replacingTheNotesLine()
{
    QFETCH(QString, notes);
    QFETCH(QString, line);
    QFETCH(QString, result);
    QCOMPARE(OtpNotes::withUriLine(notes, line), result);
}

void TestOtp::grouping_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("shown");
    // Six digits are split 3+3, seven 4+3 and eight 4+4.
    QTest::newRow("6") << "492039" << "492 039";
    QTest::newRow("7") << "1234567" << "1234 567";
    QTest::newRow("8") << "12345678" << "1234 5678";
}

void TestOtp::grouping()
{
    QFETCH(QString, code);
    QFETCH(QString, shown);
    QCOMPARE(OtpCode::grouped(code), shown);
}

void TestOtp::keyLivesInProtectedMemory()
{
    // The 64-byte seed is used so that a full-sized key is checked, the largest of the three.
    std::optional<SecretBytes> key = Base32::decode(seed64);
    QVERIFY(key);
    QCOMPARE(key->size(), std::size_t(64));
    // The decoded key's buffer must lie in memory that SecureMemory reports as protected.
    QVERIFY(SecureMemory::isProtected(key->data()));
    // Moving hands the same block on; the moved-from holder owns nothing.
    const unsigned char *block = key->data();
    SecretBytes moved = std::move(*key);
    QCOMPARE(moved.data(), block);
    // The moved-from optional still holds a value, so it can be dereferenced here and must report
    // an empty key.
    QVERIFY(key->isEmpty());
}

// Generates a main() that runs the test class without creating a GUI application; the moc include
// is needed because TestOtp is a Q_OBJECT defined in this source file.
QTEST_GUILESS_MAIN(TestOtp)
#include "tst_otp.moc"
