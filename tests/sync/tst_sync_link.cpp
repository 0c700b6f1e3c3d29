// What the vault makes of the text typed where a token is asked for: a bare
// token as typed, a sync link taken apart, anything that starts like a web
// address but is no usable link refused.

#include "sync/sync_link.h"

#include <QTest>

namespace {

// 64 hex digits, the size of a SHA-256 digest; pins are compared as the hex of the bytes stored in
// the link.
const QString hexPin = QStringLiteral("0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef");

} // namespace

class TestSyncLink : public QObject
{
    Q_OBJECT

private slots:
    void readsWhatWasTyped_data();
    void readsWhatWasTyped();
};

void TestSyncLink::readsWhatWasTyped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kind"); // bare, link, bad
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QString>("pin"); // hex, or empty

    // Added to link rows as a pin member after the token.
    const QString pinned = QStringLiteral("&pin=sha256:") + hexPin;
    QTest::newRow("bare token") << "T0k_en-abc" << "bare" << "" << "" << "";
    // For bare rows the link parts stay empty; whether the surrounding blanks are kept is not
    // checked here.
    QTest::newRow("bare token with blanks") << " tok " << "bare" << "" << "" << "";
    QTest::newRow("link with pin") << "https://vault.example.org:8443/#token=T0k_en-1" + pinned << "link"
                                   << "https://vault.example.org:8443" << "T0k_en-1" << hexPin;
    QTest::newRow("link without pin") << "https://vault.example.org/#token=abc" << "link"
                                      << "https://vault.example.org" << "abc" << "";
    QTest::newRow("pasted with a line break") << "  https://h.example:9/#token=abc" + pinned + "\n" << "link"
                                              << "https://h.example:9" << "abc" << hexPin;
    // The sha256 label and the hex digits are accepted in capitals. The pin is stored as bytes, so
    // it reads back as lower-case hex.
    QTest::newRow("pin in capitals") << "https://h.example/#token=abc&pin=SHA256:" + hexPin.toUpper() << "link"
                                     << "https://h.example" << "abc" << hexPin;
    // The token is percent-decoded, so %2B and %26 become + and &.
    QTest::newRow("percent-encoded token") << "https://h.example/#token=a%2Bb%26c" << "link" << "https://h.example"
                                           << "a+b&c" << "";
    QTest::newRow("members in another order, unknown ones ignored")
        << "https://h.example/#v=2" + pinned + "&token=abc" << "link" << "https://h.example" << "abc" << hexPin;
    QTest::newRow("IPv6 address") << "https://[::1]:8443/#token=abc" << "link" << "https://[::1]:8443" << "abc" << "";
    // Plain http is accepted only for a loopback address and never with a pin; plain http to any
    // other host is a bad link.
    QTest::newRow("plain http to this machine") << "http://127.0.0.1:8443/#token=abc" << "link"
                                                << "http://127.0.0.1:8443" << "abc" << "";
    QTest::newRow("plain http across the network") << "http://vault.example.org/#token=abc" << "bad" << "" << ""
                                                   << "";
    QTest::newRow("plain http with a pin") << "http://localhost/#token=abc" + pinned << "bad" << "" << "" << "";
    QTest::newRow("no token") << "https://h.example/#pin=sha256:" + hexPin << "bad" << "" << "" << "";
    QTest::newRow("empty token") << "https://h.example/#token=" << "bad" << "" << "" << "";
    QTest::newRow("no fragment") << "https://h.example:8443" << "bad" << "" << "" << "";
    QTest::newRow("short pin") << "https://h.example/#token=abc&pin=sha256:0123" << "bad" << "" << "" << "";
    QTest::newRow("other digest") << "https://h.example/#token=abc&pin=md5:" + hexPin << "bad" << "" << "" << "";
    QTest::newRow("empty pin") << "https://h.example/#token=abc&pin=" << "bad" << "" << "" << "";
    // A link may be an origin and a fragment only, so a path, a query or user info makes it bad.
    QTest::newRow("a path") << "https://h.example/sync#token=abc" << "bad" << "" << "" << "";
    QTest::newRow("a query") << "https://h.example/?a=b#token=abc" << "bad" << "" << "" << "";
    QTest::newRow("a user") << "https://u:p@h.example/#token=abc" << "bad" << "" << "" << "";
    // An unknown scheme is not treated as an attempted link at all, so the whole text counts as a
    // bare token.
    QTest::newRow("another scheme") << "ftp://h.example/#token=abc" << "bare" << "" << "" << "";
}

void TestSyncLink::readsWhatWasTyped()
{
    QFETCH(QString, text);
    QFETCH(QString, kind);
    QFETCH(QString, origin);
    QFETCH(QString, token);
    QFETCH(QString, pin);

    const TokenInput input = readTokenInput(text);
    // Any kind other than Link or BadLink counts as bare.
    const QString read = input.kind == TokenInput::Link      ? QStringLiteral("link")
                         : input.kind == TokenInput::BadLink ? QStringLiteral("bad")
                                                             : QStringLiteral("bare");
    QCOMPARE(read, kind);
    // Checked on every row, so bare tokens and bad links must leave origin, token and pin empty.
    QCOMPARE(input.link.endpoint.origin.toString(), origin);
    QCOMPARE(input.link.token, token);
    QCOMPARE(QString::fromLatin1(input.link.endpoint.pin.toHex()), pin);
    // pinText must write a stored pin back in lower-case "sha256:" form, whatever case it was
    // typed in.
    if (!pin.isEmpty())
        QCOMPARE(pinText(input.link.endpoint.pin), QStringLiteral("sha256:") + hexPin);
}

QTEST_GUILESS_MAIN(TestSyncLink)
#include "tst_sync_link.moc"
