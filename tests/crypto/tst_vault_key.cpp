/*
 * Tests that a VaultKey is built only from exactly 32 bytes, through both fromBytes and fromRaw,
 * and that it keeps its own copy of the source bytes while its copies share one buffer. It also
 * tests that equality looks at every byte, and that a default key is empty and equal only to
 * another empty key.
 */
#include "common/app_error.h"
#include "crypto/vault_key.h"

#include <QtTest>

namespace {

// Returns Size bytes counting up from first, e.g. keyBytes(1) holds 1, 2, ..., 32.
QByteArray keyBytes(char first)
{
    QByteArray bytes(VaultKey::Size, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(first + i);
    return bytes;
}

QByteArray bytesOf(const VaultKey &key)
{
    return QByteArray(reinterpret_cast<const char *>(key.data()), key.size());
}

} // namespace

class TestVaultKey : public QObject
{
    Q_OBJECT

private slots:
    void onlyThirtyTwoBytesMakeAKey_data();
    void onlyThirtyTwoBytesMakeAKey();
    void keepsItsBytesIndependentOfTheSource();
    void comparesEveryByte();
    void emptyKey();
};

void TestVaultKey::onlyThirtyTwoBytesMakeAKey_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("empty") << 0 << false;
    QTest::newRow("31 bytes") << 31 << false;
    QTest::newRow("32 bytes") << 32 << true;
    QTest::newRow("33 bytes") << 33 << false;
    QTest::newRow("64 bytes") << 64 << false;
}

void TestVaultKey::onlyThirtyTwoBytesMakeAKey()
{
    QFETCH(int, length);
    QFETCH(bool, accepted);
    const QByteArray bytes(length, '\x5a');
    // Route 0 goes through fromBytes and route 1 through fromRaw; both must accept or reject each
    // length alike, with the same AppError message.
    for (int route = 0; route < 2; ++route) {
        try {
            const VaultKey key = route == 0
                ? VaultKey::fromBytes(bytes)
                : VaultKey::fromRaw(reinterpret_cast<const unsigned char *>(bytes.constData()), length);
            QVERIFY(accepted);
            QVERIFY(key.isValid());
            QCOMPARE(bytesOf(key), bytes);
        } catch (const AppError &e) {
            QVERIFY(!accepted);
            QCOMPARE(e.message(), QStringLiteral("Invalid key length"));
        }
    }
    // A null pointer is rejected even with the right length.
    QVERIFY_THROWS_EXCEPTION(AppError, VaultKey::fromRaw(nullptr, VaultKey::Size));
}

void TestVaultKey::keepsItsBytesIndependentOfTheSource()
{
    QByteArray source = keyBytes(1);
    const VaultKey key = VaultKey::fromBytes(source);
    // Clearing the source after construction must leave the key's bytes as they were.
    source.fill('\0');
    QCOMPARE(bytesOf(key), keyBytes(1));

    const VaultKey copy = key;
    QCOMPARE(copy.data(), key.data()); // copies share the one buffer
    QVERIFY(copy == key);
}

void TestVaultKey::comparesEveryByte()
{
    const VaultKey a = VaultKey::fromBytes(keyBytes(1));
    QVERIFY(a == VaultKey::fromBytes(keyBytes(1)));
    // Flipping the top bit of the first, a middle and the last byte must each break equality.
    for (int i : {0, 15, 31}) {
        QByteArray other = keyBytes(1);
        other[i] = char(other[i] ^ 0x80);
        QVERIFY2(!(a == VaultKey::fromBytes(other)), qPrintable(QString::number(i)));
    }
}

void TestVaultKey::emptyKey()
{
    const VaultKey empty;
    QVERIFY(!empty.isValid());
    QCOMPARE(empty.size(), 0);
    // An empty key has no buffer at all, not a zero-length one.
    QCOMPARE(empty.data(), nullptr);
    QVERIFY(empty == VaultKey());
    QVERIFY(!(empty == VaultKey::fromBytes(keyBytes(1))));
    QVERIFY(!(VaultKey::fromBytes(keyBytes(1)) == empty));
}

QTEST_GUILESS_MAIN(TestVaultKey)
#include "tst_vault_key.moc"
