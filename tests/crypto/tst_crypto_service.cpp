/*
 * Exercises CryptoService and the pieces it is built on: Argon2id key derivation, AES-GCM sealing
 * of one field in FieldCipher, and StrictBase64. An encrypted field is the text
 * "nonce:ciphertext:tag", three padded standard Base64 parts. Tests build such texts with
 * FieldCipher::seal through sealWith so the nonce is fixed, then alter them and check two things:
 * decrypt returns the localized fallback, and DiagnosticCapture records exactly one line naming
 * the kind of failure. Async methods are awaited with QCoro::waitFor, and calls that must throw go
 * through waitAndRethrow. initTestCase installs the Spanish catalogue that the expected strings
 * rely on.
 */
#include "common/app_error.h"
#include "common/diagnostics.h"
#include "crypto/argon2id_kdf.h"
#include "crypto/crypto_service.h"
#include "crypto/field_cipher.h"
#include "crypto/strict_base64.h"
#include "l10n/app_localizations.h"

#include <QCryptographicHash>
#include <cstring>
#include <exception>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QtConcurrent/QtConcurrentMap>
#include <QtTest>
#include <QCoroTask>

namespace {

// A Spanish desktop's text; the tests below run with the Spanish catalogue.
const QString failureText = QStringLiteral("Error: no se pudo descifrar");
const QString linePrefix = QStringLiteral("Error al descifrar: ");
// These are the exact lines DiagnosticCapture must hold for each kind of failure: part count,
// Base64 syntax, nonce or tag length, authentication, and UTF-8. fallbackSpeaksTheScreensLanguage
// expects authLine word for word under every tested language.
const QString partCountLine = QStringLiteral("Error al descifrar: Exception: Formato de texto cifrado inválido");
const QString base64Line = QStringLiteral("Error al descifrar: Exception: Base64 inválido en el texto cifrado");
const QString lengthLine = QStringLiteral("Error al descifrar: Exception: Longitud de nonce o etiqueta inválida");
const QString authLine = QStringLiteral("Error al descifrar: Exception: Etiqueta de autenticación no válida");
const QString utf8Line = QStringLiteral("Error al descifrar: Exception: UTF-8 inválido en el texto descifrado");

// The standard Base64 alphabet; a character's index is its 6-bit value, which withCharacterBits
// relies on.
const char b64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

VaultKey fixedKey(char first = 1)
{
    // Uninitialized is enough because the loop below writes all 32 bytes.
    QByteArray bytes(32, Qt::Uninitialized);
    for (int i = 0; i < 32; ++i)
        bytes[i] = char(first + i);
    return VaultKey::fromBytes(bytes);
}

VaultKey randomKey()
{
    // A salt is 16 CSPRNG bytes; two of them make a random key.
    return VaultKey::fromBytes(CryptoService::generateSalt() + CryptoService::generateSalt());
}

// Skips CryptoService's random nonce so a test can choose the nonce and get the same text on every
// run; the key defaults to fixedKey().
QString sealWith(const QByteArray &plain, const QByteArray &nonce, const VaultKey &key = fixedKey())
{
    Q_ASSERT(nonce.size() == FieldCipher::NonceSize);
    return FieldCipher::seal(plain, key, reinterpret_cast<const unsigned char *>(nonce.constData()));
}

// Qt's own padded Base64, used to build expected parts independently of StrictBase64.
QString b64(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64());
}

// Replaces the character at i of a Base64 part by another alphabet character
// that differs only in the bits selected by mask.
QString withCharacterBits(QString text, qsizetype i, int mask)
{
    // The character must be in the alphabet; callers skip ':' and '=' for this reason. Example:
    // 'A' has value 0, and with mask 0x20 it becomes value 32, which is 'g'.
    const int value = int(std::strchr(b64Alphabet, text[i].toLatin1()) - b64Alphabet);
    // XOR with a mask below 64 stays within 0..63, so the result is always an alphabet character.
    // The part keeps its length and Base64 shape and only the bits it decodes to change.
    text[i] = QLatin1Char(b64Alphabet[value ^ mask]);
    return text;
}

// QCoro 0.8's waitFor never returns when the awaited task ends with an
// exception (its inner coroutine stops before quitting the loop), so failing
// tasks are awaited through this and the error is rethrown afterwards.
struct Outcome
{
    // Null when the awaited task finished without throwing.
    std::exception_ptr failure;
};

template<typename T>
QCoro::Task<Outcome> outcomeOf(QCoro::Task<T> task)
{
    try {
        co_await task;
    } catch (...) {
        co_return Outcome{std::current_exception()};
    }
    co_return Outcome{};
}

template<typename T>
void waitAndRethrow(QCoro::Task<T> task)
{
    // Blocks in a nested event loop until the task ends; the captured exception is then rethrown
    // on this stack with its original type, so catch blocks and QVERIFY_THROWS_EXCEPTION see
    // AppError.
    const Outcome outcome = QCoro::waitFor(outcomeOf(std::move(task)));
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
}

} // namespace

// Each private slot is a Qt Test function; a slot ending in _data supplies the rows for the slot
// of the same name without the suffix.
class TestCryptoService : public QObject
{
    Q_OBJECT

private slots:
    // Spanish is set before any test so failureText and the expected lines match; cleanupTestCase
    // clears the current catalogue with nullptr.
    void initTestCase() { AppLocalizations::setCurrent(lookupAppLocalizations(QLocale(QStringLiteral("es")))); }
    void cleanupTestCase() { AppLocalizations::setCurrent(nullptr); }

    // Key derivation
    void argon2idMatchesRfc9106Vector();
    void argon2idLibraryFailuresBecomeErrors_data();
    void argon2idLibraryFailuresBecomeErrors();
    void derivesVaultKeyOffTheCallingThread();
    void changingOneSaltByteChangesKeyAndDigest();
    void derivationFailureArrivesAsAppError();
    void hashingAnInvalidKeyFails();

    // Field encryption
    void aesGcmMatchesKnownVectors_data();
    void aesGcmMatchesKnownVectors();
    void base64MatchesRfc4648_data();
    void base64MatchesRfc4648();
    void emptyTextStaysEmpty();
    void encryptedTextHasTheFieldShape_data();
    void encryptedTextHasTheFieldShape();
    void everyEncryptionUsesAFreshNonce();
    void roundTripKeepsTextExactly_data();
    void roundTripKeepsTextExactly();
    void encryptWithInvalidKeyFailsWithoutLogging();
    void wrongKeyGivesFallbackAndOneLine();
    void alternatingKeysOnOneThread();
    void concurrentCallsOnThePool();
    void fallbackSpeaksTheScreensLanguage_data();
    void fallbackSpeaksTheScreensLanguage();
    void malformedTextGivesFallbackAndOneLine_data();
    void malformedTextGivesFallbackAndOneLine();
    void everyAlteredCharacterIsRejected();
    void emptyCiphertextPartIsTheEmptyValue();

    // Salt and digests
    void saltHasSixteenRandomBytes();
    void digestsEqual_data();
    void digestsEqual();
};

void TestCryptoService::argon2idMatchesRfc9106Vector()
{
    // The four byte arrays are followed by the numeric parameters in the order the failure rows
    // below use: lanes, memory in KiB, then one more count, then tag length.
    const QByteArray tag = CryptoService::argon2idNow(QByteArray(32, '\x01'), QByteArray(16, '\x02'),
                                                      QByteArray(8, '\x03'), QByteArray(12, '\x04'),
                                                      4, 32, 3, 32);
    QCOMPARE(tag.toHex(), QByteArray("0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659"));
    // The suite requires Argon2idKdf::mappedBytes() to be back at zero after each derivation,
    // whether it succeeded or failed.
    QCOMPARE(Argon2idKdf::mappedBytes(), std::size_t(0));
}

void TestCryptoService::argon2idLibraryFailuresBecomeErrors_data()
{
    QTest::addColumn<QByteArray>("salt");
    QTest::addColumn<quint32>("lanes");
    QTest::addColumn<quint32>("memoryKiB");
    QTest::addColumn<quint32>("tagLength");
    // Each row breaks one limit while keeping the other values that succeed in the vector test, so
    // the failure comes from the limit the row names.
    QTest::newRow("salt shorter than 8 bytes") << QByteArray(7, 's') << 4u << 32u << 32u;
    QTest::newRow("no lanes") << QByteArray(16, 's') << 0u << 32u << 32u;
    QTest::newRow("memory below 8 blocks per lane") << QByteArray(16, 's') << 4u << 16u << 32u;
    QTest::newRow("tag shorter than 4 bytes") << QByteArray(16, 's') << 4u << 32u << 3u;
}

void TestCryptoService::argon2idLibraryFailuresBecomeErrors()
{
    QFETCH(QByteArray, salt);
    QFETCH(quint32, lanes);
    QFETCH(quint32, memoryKiB);
    QFETCH(quint32, tagLength);
    try {
        CryptoService::argon2idNow("password", salt, {}, {}, lanes, memoryKiB, 1, tagLength);
        QFAIL("the derivation should have failed");
    } catch (const AppError &e) {
        // "Argon2id: " is 10 characters; requiring more than that means the library's reason is
        // appended to the prefix rather than dropped.
        QVERIFY2(e.message().startsWith(QLatin1String("Argon2id: ")), qPrintable(e.message()));
        QVERIFY(e.message().size() > 10);
    }
    // Even a refused derivation must leave nothing mapped.
    QCOMPARE(Argon2idKdf::mappedBytes(), std::size_t(0));
}

void TestCryptoService::derivesVaultKeyOffTheCallingThread()
{
    // Expected key from a plain argon2id_hash_raw(10, 65536, 4, ...) call on
    // the UTF-8 bytes below, spaces included.
    const QString password = QStringLiteral("  correct horse 🐎 batería  ");
    QByteArray salt(16, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i)
        salt[i] = char(i);

    // While the derivation runs the caller's event loop keeps turning.
    int ticks = 0;
    // A 5 ms timer on the test thread counts ticks only while this thread's event loop is running,
    // which happens inside waitFor.
    QTimer timer;
    timer.setInterval(5);
    connect(&timer, &QTimer::timeout, this, [&ticks] { ++ticks; });
    timer.start();

    CryptoService crypto;
    const VaultKey key = QCoro::waitFor(crypto.deriveKeyFromPassword(password, salt));
    timer.stop();
    // At least one tick shows the caller's loop kept turning while the derivation ran elsewhere.
    QVERIFY2(ticks > 0, "the derivation blocked the calling thread");
    QCOMPARE(Argon2idKdf::mappedBytes(), std::size_t(0));

    QVERIFY(key.isValid());
    // Copies the raw key bytes so they can be compared as hex and hashed.
    const QByteArray keyBytes(reinterpret_cast<const char *>(key.data()), key.size());
    QCOMPARE(keyBytes.toHex(), QByteArray("a0df17feea57c2ef7fd44cc398aa6e61841d0964423261ca6e43873e24bd9cc1"));

    const QByteArray digest = QCoro::waitFor(crypto.hashKeyForVerification(key));
    // The verification digest must be plain SHA-256 of the 32 key bytes.
    QCOMPARE(digest, QCryptographicHash::hash(keyBytes, QCryptographicHash::Sha256));
}

void TestCryptoService::changingOneSaltByteChangesKeyAndDigest()
{
    const QString password = QStringLiteral("  correct horse 🐎 batería  ");
    QByteArray salt(16, Qt::Uninitialized);
    for (int i = 0; i < 16; ++i)
        salt[i] = char(i);
    // The salt is now 01 01 02 .. 0F, differing from the previous test's 00 .. 0F in its first
    // byte only.
    salt[0] = 1;

    const VaultKey key = CryptoService::deriveKeyNow(password, salt);
    const QByteArray keyBytes(reinterpret_cast<const char *>(key.data()), key.size());
    QCOMPARE(keyBytes.toHex(), QByteArray("f66ba6f73e000a950b8cfe462b0a744a2d7bc65c6e610f2871ee2f3a5ef32fe3"));
    // Rebuilds from its hex the key the previous test derived with the unchanged salt.
    const VaultKey original = VaultKey::fromBytes(QByteArray::fromHex(
        "a0df17feea57c2ef7fd44cc398aa6e61841d0964423261ca6e43873e24bd9cc1"));
    QVERIFY(!(key == original));
    // A different key must also give a different verification digest.
    QVERIFY(!CryptoService::digestsEqual(CryptoService::hashKeyNow(key), CryptoService::hashKeyNow(original)));
}

void TestCryptoService::derivationFailureArrivesAsAppError()
{
    // An empty salt is refused by libargon2; the error must reach the
    // awaiting caller as the program's own error, not a wrapped one.
    CryptoService crypto;
    try {
        waitAndRethrow(crypto.deriveKeyFromPassword(QStringLiteral("pw"), QByteArray()));
        QFAIL("the derivation should have failed");
    } catch (const AppError &e) {
        QVERIFY2(e.message().startsWith(QLatin1String("Argon2id: ")), qPrintable(e.message()));
    }
    QCOMPARE(Argon2idKdf::mappedBytes(), std::size_t(0));
}

void TestCryptoService::hashingAnInvalidKeyFails()
{
    CryptoService crypto;
    // A default-constructed VaultKey is not valid, and hashing it must throw AppError.
    QVERIFY_THROWS_EXCEPTION(AppError, waitAndRethrow(crypto.hashKeyForVerification(VaultKey())));
}

void TestCryptoService::aesGcmMatchesKnownVectors_data()
{
    // McGrew & Viega, "The Galois/Counter Mode of Operation", AES-256 test
    // cases without additional data.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("nonce");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipher");
    QTest::addColumn<QByteArray>("tag");
    // The empty row checks the tag alone; the others check one and four 16-byte blocks of
    // counter-mode output.
    QTest::newRow("test case 13 (empty)")
        << QByteArray(32, '\0') << QByteArray(12, '\0') << QByteArray() << QByteArray()
        << QByteArray::fromHex("530f8afbc74536b9a963b4f1c4cb738b");
    QTest::newRow("test case 14 (one zero block)")
        << QByteArray(32, '\0') << QByteArray(12, '\0') << QByteArray(16, '\0')
        << QByteArray::fromHex("cea7403d4d606b6e074ec5d3baf39d18")
        << QByteArray::fromHex("d0d1c8a799996bf0265b98b5d48ab919");
    QTest::newRow("test case 15 (four blocks)")
        << QByteArray::fromHex("feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308")
        << QByteArray::fromHex("cafebabefacedbaddecaf888")
        << QByteArray::fromHex("d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
                               "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b391aafd255")
        << QByteArray::fromHex("522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
                               "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662898015ad")
        << QByteArray::fromHex("b094dac5d93471bdec1a502270e3cc6c");
}

void TestCryptoService::aesGcmMatchesKnownVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, nonce);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipher);
    QFETCH(QByteArray, tag);
    const VaultKey vaultKey = VaultKey::fromBytes(key);

    const QString text = sealWith(plain, nonce, vaultKey);
    // seal must write the nonce as given, then ciphertext, then tag, joined by ':'. For the empty
    // row this is sixteen 'A's, two colons, and the tag's Base64.
    QCOMPARE(text, b64(nonce) + u':' + b64(cipher) + u':' + b64(tag));

    FieldCipher::PlainBuffer opened;
    // open reports success with Failure::None and fills a PlainBuffer, which is copied into a
    // QByteArray for comparison.
    QCOMPARE(FieldCipher::open(text, vaultKey, opened), FieldCipher::Failure::None);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(opened.constData()), opened.size()), plain);
}

void TestCryptoService::base64MatchesRfc4648_data()
{
    // The rows cover input lengths with every remainder modulo 3, plus bytes whose encoding uses
    // '+' and '/'.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("f") << QByteArray("f") << QStringLiteral("Zg==");
    QTest::newRow("fo") << QByteArray("fo") << QStringLiteral("Zm8=");
    QTest::newRow("foo") << QByteArray("foo") << QStringLiteral("Zm9v");
    QTest::newRow("foob") << QByteArray("foob") << QStringLiteral("Zm9vYg==");
    QTest::newRow("fooba") << QByteArray("fooba") << QStringLiteral("Zm9vYmE=");
    QTest::newRow("foobar") << QByteArray("foobar") << QStringLiteral("Zm9vYmFy");
    QTest::newRow("high bits") << QByteArray::fromHex("fbffbf00ff") << QStringLiteral("+/+/AP8=");
}

void TestCryptoService::base64MatchesRfc4648()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());

    // encode writes into a buffer sized by encodedLength and returns the end of what it wrote.
    // Comparing that pointer with the buffer end proves the uninitialized buffer was filled
    // exactly. Example: "fo" gives length 4, "Zm8=".
    QString encoded(StrictBase64::encodedLength(bytes.size()), Qt::Uninitialized);
    QChar *end = StrictBase64::encode(in, bytes.size(), encoded.data());
    QCOMPARE(end, encoded.data() + encoded.size());
    QCOMPARE(encoded, text);

    QCOMPARE(StrictBase64::decodedLength(text), bytes.size());
    // decode takes no output length, so the destination is pre-sized from decodedLength; "Zm8="
    // gives 2.
    QByteArray decoded(bytes.size(), '\0');
    QVERIFY(StrictBase64::decode(text, reinterpret_cast<unsigned char *>(decoded.data())));
    QCOMPARE(decoded, bytes);
}

void TestCryptoService::emptyTextStaysEmpty()
{
    CryptoService crypto;
    DiagnosticCapture capture;
    const QString encrypted = QCoro::waitFor(crypto.encrypt(QString(), fixedKey()));
    QVERIFY(encrypted.isEmpty());
    // Empty input gives empty output in both directions, and nothing is logged.
    QCOMPARE(QCoro::waitFor(crypto.decrypt(QString(), fixedKey())), QString());
    // Even without a key: empty stands for the empty value, nothing to decrypt.
    QCOMPARE(QCoro::waitFor(crypto.decrypt(QString(), VaultKey())), QString());
    QVERIFY(capture.lines().isEmpty());
}

void TestCryptoService::encryptedTextHasTheFieldShape_data()
{
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("utf8Length");
    // Expected length is 16 nonce characters, plus 1, plus the ciphertext's Base64 length, plus 1,
    // plus 24 tag characters. "hello" is 5 bytes, giving 8 characters and 16+1+8+1+24 = 50; "日本語"
    // is 9 bytes, giving 12 characters and 54.
    QTest::addColumn<int>("expectedLength");
    QTest::newRow("five ASCII bytes") << QStringLiteral("hello") << 5 << 50;
    QTest::newRow("one two-byte character") << QStringLiteral("é") << 2 << 46;
    QTest::newRow("three three-byte characters") << QStringLiteral("日本語") << 9 << 54;
    QTest::newRow("emoji, four bytes") << QStringLiteral("🔑") << 4 << 50;
}

void TestCryptoService::encryptedTextHasTheFieldShape()
{
    QFETCH(QString, plain);
    QFETCH(int, utf8Length);
    QFETCH(int, expectedLength);
    CryptoService crypto;
    const QString text = QCoro::waitFor(crypto.encrypt(plain, fixedKey()));

    QCOMPARE(text.size(), expectedLength);
    // The nonce is 16 characters with no padding (12 bytes). The ciphertext is whole groups with
    // an optional padded last group. The tag's 16 bytes leave 4 unused bits in its 22nd character,
    // so only A, Q, g or w (values 0, 16, 32, 48) may appear before "==".
    static const QRegularExpression shape(QStringLiteral(
        "^([A-Za-z0-9+/]{16}):((?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?)"
        ":([A-Za-z0-9+/]{21}[AQgw]==)$"));
    const QRegularExpressionMatch match = shape.match(text);
    QVERIFY2(match.hasMatch(), qPrintable(text));
    // Decoding each captured part with Qt confirms 12 nonce bytes, as many ciphertext bytes as the
    // UTF-8 input, and 16 tag bytes.
    QCOMPARE(QByteArray::fromBase64(match.captured(1).toLatin1()).size(), 12);
    QCOMPARE(QByteArray::fromBase64(match.captured(2).toLatin1()).size(), utf8Length);
    QCOMPARE(QByteArray::fromBase64(match.captured(3).toLatin1()).size(), 16);
}

void TestCryptoService::everyEncryptionUsesAFreshNonce()
{
    CryptoService crypto;
    const VaultKey key = fixedKey();
    const QString a = QCoro::waitFor(crypto.encrypt(QStringLiteral("same text"), key));
    const QString b = QCoro::waitFor(crypto.encrypt(QStringLiteral("same text"), key));
    QVERIFY(a != b);
    // The nonce part itself must differ, not only the ciphertext.
    QVERIFY(a.section(u':', 0, 0) != b.section(u':', 0, 0));
    QCOMPARE(QCoro::waitFor(crypto.decrypt(a, key)), QStringLiteral("same text"));
    QCOMPARE(QCoro::waitFor(crypto.decrypt(b, key)), QStringLiteral("same text"));

    // Many encryptions on several threads: every byte position of the nonce
    // takes many values (a counter, per thread or shared, leaves its high
    // bytes fixed) and no nonce repeats.
    QList<int> jobs(4000);
    // encryptNow runs synchronously on pool threads, 4000 times with the same key and text.
    const QList<QByteArray> nonces = QtConcurrent::blockingMapped<QList<QByteArray>>(jobs, [&key](int) {
        const QString text = CryptoService::encryptNow(QStringLiteral("same text"), key);
        return QByteArray::fromBase64(text.section(u':', 0, 0).toLatin1());
    });
    // A set as large as the list means no nonce occurred twice.
    QCOMPARE(QSet<QByteArray>(nonces.begin(), nonces.end()).size(), nonces.size());
    for (int position = 0; position < FieldCipher::NonceSize; ++position) {
        QSet<char> values;
        for (const QByteArray &nonce : nonces) {
            // Every nonce must decode to exactly NonceSize bytes.
            QCOMPARE(nonce.size(), FieldCipher::NonceSize);
            values.insert(nonce.at(position));
        }
        // 4000 random bytes cover nearly all 256 values; 200 is far below.
        QVERIFY2(values.size() > 200, qPrintable(QStringLiteral("byte %1 took %2 values").arg(position).arg(values.size())));
    }
}

void TestCryptoService::roundTripKeepsTextExactly_data()
{
    // Each row holds text that could be lost by normalizing, trimming, stripping a byte-order
    // mark, splitting on ':' or stopping at NUL.
    QTest::addColumn<QString>("plain");
    QTest::newRow("ASCII") << QStringLiteral("hunter2");
    QTest::newRow("accents") << QStringLiteral("contraseña çàéïõü ÀÉÎÕÜ");
    QTest::newRow("emoji with modifier and joiner") << QStringLiteral("👍🏽 👩‍💻 🔐");
    QTest::newRow("variation selector") << QStringLiteral("❤️ vs ❤");
    QTest::newRow("leading byte-order mark") << QStringLiteral("\uFEFFstarts with BOM");
    QTest::newRow("separators and line breaks") << QStringLiteral("a:b::c\nline two\r\n\t");
    // The explicit length of 10 keeps the NUL and the six characters after it in the string.
    QTest::newRow("embedded NUL") << QString::fromUtf16(u"nul\0inside", 10);
    QTest::newRow("surrounding spaces") << QStringLiteral("  padded  ");
    // 5000 'ß' characters at two UTF-8 bytes each make 10000 plaintext bytes.
    QTest::newRow("long text") << QString(5000, QChar(u'ß'));
}

void TestCryptoService::roundTripKeepsTextExactly()
{
    QFETCH(QString, plain);
    CryptoService crypto;
    const VaultKey key = randomKey();
    DiagnosticCapture capture;
    const QString text = QCoro::waitFor(crypto.encrypt(plain, key));
    // The encrypted text must not contain the plaintext anywhere.
    QVERIFY(!text.contains(plain));
    const QString back = QCoro::waitFor(crypto.decrypt(text, key));
    // The sizes are compared first, so a dropped or added UTF-16 unit is reported as a length
    // difference.
    QCOMPARE(back.size(), plain.size());
    QCOMPARE(back, plain);
    // A successful round trip writes no diagnostic line.
    QVERIFY(capture.lines().isEmpty());
}

void TestCryptoService::encryptWithInvalidKeyFailsWithoutLogging()
{
    CryptoService crypto;
    DiagnosticCapture capture;
    try {
        waitAndRethrow(crypto.encrypt(QStringLiteral("top secret"), VaultKey()));
        QFAIL("encrypt should have failed");
    } catch (const AppError &e) {
        // The message is the untranslated "Invalid key length", even under the Spanish catalogue.
        QCOMPARE(e.message(), QStringLiteral("Invalid key length"));
    }
    // Encryption never writes a line, neither on failure nor on success.
    QCoro::waitFor(crypto.encrypt(QStringLiteral("top secret"), fixedKey()));
    QVERIFY(capture.lines().isEmpty());
}

void TestCryptoService::wrongKeyGivesFallbackAndOneLine()
{
    CryptoService crypto;
    const QString text = QCoro::waitFor(crypto.encrypt(QStringLiteral("mi secreto"), randomKey()));

    DiagnosticCapture capture;
    // Decrypting with a different random key gives the fallback and exactly one authentication
    // line.
    QCOMPARE(QCoro::waitFor(crypto.decrypt(text, randomKey())), failureText);
    QCOMPARE(capture.lines(), QStringList{authLine});
    // The diagnostic line must not carry the plaintext.
    QVERIFY(!capture.lines().first().contains(QLatin1String("mi secreto")));

    capture.clear();
    // Unlike encrypt, decrypt with an invalid key does not throw; it returns the fallback and logs
    // the key-length message.
    QCOMPARE(QCoro::waitFor(crypto.decrypt(text, VaultKey())), failureText);
    QCOMPARE(capture.lines(), QStringList{QStringLiteral("Error al descifrar: Exception: Invalid key length")});
}

void TestCryptoService::alternatingKeysOnOneThread()
{
    // A thread's cipher context keeps the last key it loaded; every switch of
    // key, in either direction, must still use the key of the call.
    const VaultKey a = fixedKey(1), b = fixedKey(2);
    const QString underA = CryptoService::encryptNow(QStringLiteral("for a"), a);
    const QString underB = CryptoService::encryptNow(QStringLiteral("for b"), b);
    const QString underA2 = CryptoService::encryptNow(QStringLiteral("again a"), a);
    DiagnosticCapture capture;
    // Calls alternate between a and b, so the context switches keys on each call. The two
    // mismatched calls give the two authLine entries expected at the end.
    QCOMPARE(CryptoService::decryptNow(underB, a), failureText);
    QCOMPARE(CryptoService::decryptNow(underA, a), QStringLiteral("for a"));
    QCOMPARE(CryptoService::decryptNow(underA2, b), failureText);
    QCOMPARE(CryptoService::decryptNow(underB, b), QStringLiteral("for b"));
    QCOMPARE(CryptoService::decryptNow(underA2, a), QStringLiteral("again a"));
    // A separate key object built from b's bytes must open b's text, so a key is matched by its
    // bytes.
    QCOMPARE(CryptoService::decryptNow(underB, VaultKey::fromBytes(QByteArray(reinterpret_cast<const char *>(b.data()), 32))),
             QStringLiteral("for b"));
    QCOMPARE(capture.lines(), (QStringList{authLine, authLine}));
}

void TestCryptoService::concurrentCallsOnThePool()
{
    const VaultKey a = fixedKey(1), b = fixedKey(2);
    QList<QPair<QString, QString>> fields; // plain, encrypted
    // 4000 fields are encrypted on the test thread, odd i under a and even i under b; the pool
    // threads then decrypt them with mixed keys.
    for (int i = 0; i < 4000; ++i) {
        const QString plain = QStringLiteral("campo %1 ✓").arg(i);
        fields.append({plain, CryptoService::encryptNow(plain, i % 2 ? a : b)});
    }
    const QList<QString> decrypted = QtConcurrent::blockingMapped<QList<QString>>(
        fields, [a, b](const QPair<QString, QString> &f) {
            // Recovers i from the plaintext "campo i ✓" to pick the same key used for encryption;
            // blockingMapped keeps input order, so decrypted[i] pairs with fields[i].
            const int i = f.first.section(u' ', 1, 1).toInt();
            return CryptoService::decryptNow(f.second, i % 2 ? a : b);
        });
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(decrypted[i], fields[i].first);
}

void TestCryptoService::fallbackSpeaksTheScreensLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("fallback");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Error: could not decrypt");
    QTest::newRow("es") << QStringLiteral("es") << failureText;
    QTest::newRow("ja") << QStringLiteral("ja") << QStringLiteral("エラー：復号できませんでした");
}

void TestCryptoService::fallbackSpeaksTheScreensLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, fallback);
    AppLocalizations::setCurrent(lookupAppLocalizations(QLocale(language)));
    // The guard restores Spanish even when a QCOMPARE returns early, so later tests still see
    // failureText.
    const auto restore = qScopeGuard([] { AppLocalizations::setCurrent(lookupAppLocalizations(QLocale(QStringLiteral("es")))); });
    // Encrypted under fixedKey(1) and decrypted under fixedKey(2) below, so every decryption fails
    // authentication.
    const QString underA = CryptoService::encryptNow(QStringLiteral("for a"), fixedKey(1));
    DiagnosticCapture capture;
    // On the pool, as the vault's entries are decrypted, and awaited.
    CryptoService crypto;
    QCOMPARE(QCoro::waitFor(crypto.decrypt(underA, fixedKey(2))), fallback);
    // Pool threads must produce the fallback in the same language as the caller.
    const QList<QString> onThePool = QtConcurrent::blockingMapped<QList<QString>>(
        QList<QString>{underA, underA}, [](const QString &text) { return CryptoService::decryptNow(text, fixedKey(2)); });
    QCOMPARE(onThePool, (QList<QString>{fallback, fallback}));
    // The diagnostic line keeps its words whatever the language.
    QCOMPARE(capture.lines(), (QStringList{authLine, authLine, authLine}));
}

void TestCryptoService::malformedTextGivesFallbackAndOneLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    const QByteArray nonce(12, '\x07');
    const QString valid = sealWith("secreto", nonce); // 7 bytes: ciphertext part ends in "=="
    const QStringList parts = valid.split(u':');
    // n is 16 characters, c is 12 characters ending "==", and t is 24 characters ending "==".
    const QString n = parts[0], c = parts[1], t = parts[2];
    const QString other = sealWith("otro texto", QByteArray(12, '\x09'));

    // These rows have the wrong number of ':'-separated parts.
    QTest::newRow("one part") << c << partCountLine;
    QTest::newRow("two parts") << n + u':' + t << partCountLine;
    QTest::newRow("four parts") << valid + u':' + t << partCountLine;
    QTest::newRow("trailing separator") << valid + u':' << partCountLine;
    QTest::newRow("plain words") << QStringLiteral("not encrypted at all") << partCountLine;

    // These rows contain characters outside the standard alphabet.
    QTest::newRow("asterisk in nonce") << QString(n).replace(3, 1, u'*') + u':' + c + u':' + t << base64Line;
    QTest::newRow("space in ciphertext") << n + u':' + QString(c).replace(2, 1, u' ') + u':' + t << base64Line;
    QTest::newRow("line break in tag") << n + u':' + c + u':' + QString(t).replace(4, 1, u'\n') << base64Line;
    // Characters whose low byte is an alphabet character ('A', '+').
    QTest::newRow("non-ASCII look-alike of A") << QString(n).replace(0, 1, QChar(0x0141)) + u':' + c + u':' + t
                                               << base64Line;
    QTest::newRow("non-ASCII look-alike of +") << n + u':' + c + u':' + QString(t).replace(0, 1, QChar(0x012B))
                                               << base64Line;
    {
        // A nonce whose Base64 is "+/+/...", then written in the URL-safe alphabet.
        const QString plusSlash = sealWith("secreto", QByteArray::fromHex("fbffbffbffbffbffbffbffbf"));
        QVERIFY(plusSlash.startsWith(QLatin1String("+/+/+/+/+/+/+/+/:")));
        QString urlSafe = plusSlash;
        // Swapping '+' and '/' for '-' and '_' gives the URL-safe form of the same nonce, which
        // the strict decoder must refuse.
        urlSafe.replace(u'+', u'-').replace(u'/', u'_');
        QTest::newRow("URL-safe alphabet") << urlSafe << base64Line;
    }
    // Removes the tag's "==", leaving 22 characters with no padding.
    QTest::newRow("tag without padding") << n + u':' + c + u':' + t.chopped(2) << base64Line;
    // Leaves c with a single '=' where its last group needs two.
    QTest::newRow("ciphertext with one pad of two") << n + u':' + c.chopped(1) + u':' + t << base64Line;
    // Puts "==" at positions 6 and 7 of the nonce, not at the end of the part.
    QTest::newRow("padding inside the nonce") << QString(n).replace(6, 2, QStringLiteral("==")) + u':' + c + u':' + t
                                              << base64Line;
    // Replaces the tag's last group with "A===", three pads, which no group may have.
    QTest::newRow("padding in a full group") << n + u':' + c + u':' + t.chopped(4) + QStringLiteral("A===")
                                             << base64Line;
    // Same bytes, but unused bits set in the last group: one text per value.
    QTest::newRow("unused tag bits set") << n + u':' + c + u':' + withCharacterBits(t, 21, 0x01) << base64Line;
    // 7 bytes give 10 data characters plus "==", so c.size() - 3 is the last data character; its 4
    // low bits are unused and 0x08 is one of them.
    QTest::newRow("unused ciphertext bits set") << n + u':' + withCharacterBits(c, c.size() - 3, 0x08) + u':' + t
                                                << base64Line;

    // The tag is decoded, cut to 12 bytes and re-encoded: valid Base64 but of the wrong length.
    QTest::newRow("tag cut to 12 bytes") << n + u':' + c + u':' + b64(QByteArray::fromBase64(t.toLatin1()).first(12))
                                         << lengthLine;
    QTest::newRow("nonce of 16 bytes") << b64(QByteArray(16, '\x07')) + u':' + c + u':' + t << lengthLine;
    // Three empty parts are valid Base64, but they give a zero-length nonce and tag.
    QTest::newRow("three empty parts") << QStringLiteral("::") << lengthLine;

    // 0x20 is the high bit of the first ciphertext character, so a decoded byte changes and
    // authentication must fail.
    QTest::newRow("changed ciphertext character") << n + u':' + withCharacterBits(c, 0, 0x20) + u':' + t << authLine;
    QTest::newRow("changed tag character") << n + u':' + c + u':' + withCharacterBits(t, 10, 0x01) << authLine;
    // 12 bytes fill 16 characters exactly, so even the nonce's last character has no unused bits
    // to absorb the change.
    QTest::newRow("changed nonce character") << withCharacterBits(n, 15, 0x01) + u':' + c + u':' + t << authLine;
    QTest::newRow("ciphertext removed") << n + QStringLiteral("::") + t << authLine;
    // Takes the ciphertext from a different plaintext and nonce but keeps this field's tag.
    QTest::newRow("ciphertext of another value") << n + u':' + other.section(u':', 1, 1) + u':' + t << authLine;

    // Each row is correctly sealed and passes authentication, but its bytes are not valid UTF-8.
    QTest::newRow("UTF-8: lone continuation byte") << sealWith("ab\x80", nonce) << utf8Line;
    QTest::newRow("UTF-8: byte 0xFF") << sealWith("\xff", nonce) << utf8Line;
    QTest::newRow("UTF-8: overlong slash") << sealWith("\xc0\xaf", nonce) << utf8Line;
    QTest::newRow("UTF-8: encoded surrogate") << sealWith("\xed\xa0\x80", nonce) << utf8Line;
    QTest::newRow("UTF-8: beyond U+10FFFF") << sealWith("\xf4\x90\x80\x80", nonce) << utf8Line;
    QTest::newRow("UTF-8: sequence cut at the end") << sealWith("ok\xe2\x82", nonce) << utf8Line;
}

void TestCryptoService::malformedTextGivesFallbackAndOneLine()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    CryptoService crypto;
    DiagnosticCapture capture;
    QCOMPARE(QCoro::waitFor(crypto.decrypt(text, fixedKey())), failureText);
    // Each row must produce exactly the one line named in its data.
    QCOMPARE(capture.lines(), QStringList{line});
}

void TestCryptoService::everyAlteredCharacterIsRejected()
{
    // "secreto, visible": 16 bytes, so the ciphertext part ends in "==" and
    // its last data character carries unused bits, like the tag.
    const QString valid = sealWith("secreto, visible", QByteArray(12, '\x05'));
    QCOMPARE(CryptoService::decryptNow(valid, fixedKey()), QStringLiteral("secreto, visible"));

    DiagnosticCapture capture;
    // The text is 16+1+24+1+24 = 66 characters. Skipping 2 colons and 4 '=' leaves 60 positions,
    // times 6 masks, for 360 altered texts; each must be refused with one line, from either Base64
    // (unused bits) or authentication.
    for (qsizetype i = 0; i < valid.size(); ++i) {
        if (valid[i] == u':' || valid[i] == u'=')
            continue;
        for (int mask : {0x01, 0x02, 0x04, 0x08, 0x10, 0x20}) {
            const QString altered = withCharacterBits(valid, i, mask);
            // Cleared each time so each alteration is counted on its own.
            capture.clear();
            QVERIFY2(CryptoService::decryptNow(altered, fixedKey()) == failureText,
                     qPrintable(QStringLiteral("position %1, mask %2 accepted").arg(i).arg(mask)));
            QCOMPARE(capture.lines().size(), 1);
        }
    }
}

void TestCryptoService::emptyCiphertextPartIsTheEmptyValue()
{
    // encrypt never writes "nonce::tag" (the empty value is the empty text),
    // but it is a well-formed sealing of zero bytes and opens to "".
    const QString sealedEmpty = sealWith(QByteArray(), QByteArray(12, '\x03'));
    // Exactly two separators with an empty middle part.
    QCOMPARE(sealedEmpty.count(u':'), 2);
    QVERIFY(sealedEmpty.contains(QLatin1String("::")));
    DiagnosticCapture capture;
    // The right key opens it to the empty string and logs nothing.
    QCOMPARE(CryptoService::decryptNow(sealedEmpty, fixedKey()), QString());
    QVERIFY(capture.lines().isEmpty());
    // The wrong key fails authentication even with no ciphertext bytes.
    QCOMPARE(CryptoService::decryptNow(sealedEmpty, fixedKey(2)), failureText);
    QCOMPARE(capture.lines(), QStringList{authLine});
}

void TestCryptoService::saltHasSixteenRandomBytes()
{
    const QByteArray a = CryptoService::generateSalt();
    const QByteArray b = CryptoService::generateSalt();
    QCOMPARE(a.size(), 16);
    QCOMPARE(b.size(), 16);
    // Two draws differ, which a constant salt would not.
    QVERIFY(a != b);
    const QByteArray encoded = a.toBase64();
    // 16 bytes are five full groups plus one byte, so 24 characters ending "==".
    QCOMPARE(encoded.size(), 24);
    QVERIFY(encoded.endsWith("=="));
}

void TestCryptoService::digestsEqual_data()
{
    const QByteArray digest = QCryptographicHash::hash("key", QCryptographicHash::Sha256);
    // Toggles the low bit of byte i in a copy of the digest.
    auto flipped = [&digest](int i) {
        QByteArray d = digest;
        d[i] = char(d[i] ^ 0x01);
        return d;
    };
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
    QTest::newRow("same bytes") << digest << QByteArray(digest) << true;
    QTest::newRow("first byte differs") << digest << flipped(0) << false;
    QTest::newRow("middle byte differs") << digest << flipped(16) << false;
    QTest::newRow("last byte differs") << digest << flipped(31) << false;
    // These rows check length mismatches: a 31-byte prefix, a digest with a zero byte appended,
    // and an empty side.
    QTest::newRow("prefix of the other") << digest << digest.first(31) << false;
    QTest::newRow("longer than the other") << digest + '\0' << digest << false;
    QTest::newRow("one empty") << QByteArray() << digest << false;
    // Two empty inputs count as equal.
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
}

void TestCryptoService::digestsEqual()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    // Both argument orders are checked, so the result does not depend on which side is shorter.
    QCOMPARE(CryptoService::digestsEqual(a, b), equal);
    QCOMPARE(CryptoService::digestsEqual(b, a), equal);
}

// Runs the suite with a non-GUI application object, whose event loop QTimer and QCoro::waitFor
// need.
QTEST_GUILESS_MAIN(TestCryptoService)
#include "tst_crypto_service.moc"
