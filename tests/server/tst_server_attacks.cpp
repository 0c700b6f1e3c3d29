// The sync server under attack, against the real program on 127.0.0.1:
// bodies that never end or inflate, floods of headers, slow and idle
// connections from another address, SIGTERM while clients hold
// connections, a second server on the same port, a neighbour's failed
// logins, forged X-Forwarded-For, and the TLS key and suites. Raw sockets
// where a well-behaved HTTP client would not send such a request.

#include "signed_client.h"
#include "test_backend.h"

#include <QElapsedTimer>
#include <QSslCipher>
#include <QSslSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

namespace {

const QString syncPath = QStringLiteral("/quarnelvault/api/sync");
const QString setupInfoPath = QStringLiteral("/quarnelvault/api/setup-info");
// deviceA is registered on the shared server in initTestCase and again on each server started for
// the proxy-free tests, while strangerDevice is never registered anywhere, so it stands for a
// device the account has not proved.
const QString deviceA = QStringLiteral("YXR0YWNrLWRldmljZS1hLWF0dGFjay1kZXZpY2UtYS1h");
const QString strangerDevice = QStringLiteral("c3RyYW5nZXItc3RyYW5nZXItc3RyYW5nZXItc3RyYW5n");
// Sync bodies built with this timestamp as their first argument are read by the tests as asking
// for every stored record, which is how bodiesStopAtTheLimit checks that a refused record was not
// kept.
const QString epoch = QStringLiteral("1970-01-01T00:00:00.000Z");

QString nowText()
{
    // The current time is multiplied by 1000, so requestTimestamp receives microseconds since the
    // epoch; each call takes a fresh reading, so a signed request should be sent soon after it is
    // built.
    return requestTimestamp(QDateTime::currentMSecsSinceEpoch() * 1000);
}

// One TCP connection from a chosen local address, spoken to byte by byte.
class RawConnection
{
public:
    RawConnection(int port, const char *from = "127.0.0.1")
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(quint16(port));
        ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        // Short-circuiting means bind only runs on a valid descriptor and connect only after bind
        // succeeded; any failure leaves m_connected false but keeps the descriptor for the
        // destructor.
        m_connected = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&local), sizeof local) == 0
                      && ::connect(m_fd, reinterpret_cast<sockaddr *>(&remote), sizeof remote) == 0;
    }
    // Closing the descriptor is what drops the connection, so a RawConnection on the stack holds
    // its socket open exactly as long as its scope.
    ~RawConnection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Copies are forbidden because two objects owning one descriptor would close it twice.
    RawConnection(const RawConnection &) = delete;
    RawConnection &operator=(const RawConnection &) = delete;

    bool connected() const { return m_connected; }

    // False once the server has closed or reset the connection.
    bool send(const QByteArray &bytes)
    {
        qsizetype sent = 0;
        while (sent < bytes.size()) {
            // send may write only part of the buffer, hence the loop; MSG_NOSIGNAL makes a write
            // to a reset peer return an error instead of raising SIGPIPE, which would kill the
            // test process.
            const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }
    // Sends FIN while leaving the read side open, so the server sees the body end at connection
    // close and its reply can still be read.
    void shutdownWrite() { ::shutdown(m_fd, SHUT_WR); }

    bool readable(int timeoutMs)
    {
        // poll reports hangup and errors whatever events are asked for, so this is also true once
        // the server has closed the socket; a timeout of 0 only checks without waiting.
        pollfd p{m_fd, POLLIN, 0};
        return ::poll(&p, 1, timeoutMs) > 0;
    }

    // Sends `bytes` in pieces until they are all sent or the server has
    // started to answer (it may answer before the request ends).
    void sendUntilAnswered(const QByteArray &bytes, qsizetype piece = 16 * 1024)
    {
        // With the default 16 KiB piece, the roughly 1 MiB bodies go out in about 64 pieces; the
        // check before each piece stops sending as soon as a reply or a close is pending, and a
        // failed send simply ends the loop, leaving readStatus to judge.
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            if (readable(0) || !send(bytes.mid(at, piece)))
                return;
        }
    }

    // The status of the reply's first line, 0 when none came in time.
    int readStatus(int timeoutMs = 15000)
    {
        // Bytes accumulate in m_received across calls; reading stops once a CRLF is present, so
        // only the status line is needed and any later bytes stay buffered.
        QDeadlineTimer deadline(timeoutMs);
        while (!m_received.contains("\r\n") && !deadline.hasExpired()) {
            // The remaining time is clamped to at least 1 ms, so poll is never handed 0 (an
            // instant check) as the deadline runs out.
            if (!readable(int(std::max<qint64>(1, deadline.remainingTime()))))
                break;
            char buffer[4096];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            m_received.append(buffer, n);
        }
        const QList<QByteArray> words = m_received.left(m_received.indexOf("\r\n")).split(' ');
        // For a line such as "HTTP/1.1 413 Payload Too Large" the split gives "HTTP/1.1" and
        // "413", and 413 is returned; anything not starting with HTTP/1. counts as no reply.
        return words.size() >= 2 && words.at(0).startsWith("HTTP/1.") ? words.at(1).toInt() : 0;
    }

private:
    int m_fd = -1;
    bool m_connected = false;
    QByteArray m_received;
};

QByteArray requestHead(const QByteArray &method, const QString &path, const QList<QByteArray> &headers)
{
    // Host is always added and the blank line ends the head; no body framing is added, so each
    // caller appends Content-Length, Transfer-Encoding or nothing at all.
    QByteArray head = method + ' ' + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const QByteArray &header : headers)
        head += header + "\r\n";
    return head + "\r\n";
}

// The headers of a signed sync of `body`, framing left to the caller.
QList<QByteArray> signedHeaders(const QString &token, const QString &device, const QByteArray &body)
{
    // The signature covers the body bytes exactly as passed in, so for a compressed body it is
    // computed over the compressed bytes.
    const QString timestamp = nowText();
    return {"Content-Type: application/json; charset=utf-8", "auth-token: " + token.toUtf8(),
            "device-id: " + device.toUtf8(), "X-Request-Timestamp: " + timestamp.toUtf8(),
            "X-Request-Signature: " + signBody(token, timestamp, body)};
}

QByteArray chunked(const QByteArray &body, qsizetype chunk)
{
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += chunk) {
        const QByteArray piece = body.mid(at, chunk);
        // Each piece gets its size in hex, e.g. 8192 becomes "2000" and a 100-byte tail "64"; no
        // terminating zero-size chunk is ever written.
        out += QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    }
    return out;
}

QByteArray gzipped(const QByteArray &data)
{
    // The data is piped through the external gzip at its highest level; if gzip cannot run, the
    // output read here is empty.
    QProcess gzip;
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-c"), QStringLiteral("-9")});
    gzip.waitForStarted();
    gzip.write(data);
    gzip.closeWriteChannel();
    gzip.waitForFinished(30000);
    return gzip.readAllStandardOutput();
}

// Plain HTTP on loopback (the raw sockets speak it directly), on the
// database the tests run on.
bool startPlain(SyncServerProcess &server, const QStringList &options)
{
    if (usingPostgres()) {
        QString error;
        PostgresCluster &cluster = PostgresCluster::instance();
        // A database is created only if the cluster started; either failure leaves the address
        // empty, and the error text is logged before giving up.
        const QString address = cluster.start(&error) ? cluster.createDatabase(&error) : QString();
        if (address.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        server.setDatabase(address);
    }
    return server.start(options, false);
}

// Connections that send nothing, or a request head one byte a second.
class HeldConnections
{
public:
    void open(int port, const char *from, int idle, int slow)
    {
        // Every connection in both lists comes from the same `from` address, slow ones opened
        // first, and each is held until the HeldConnections object is destroyed.
        for (int i = 0; i < slow; ++i)
            m_slow.push_back(std::make_unique<RawConnection>(port, from));
        for (int i = 0; i < idle; ++i)
            m_idle.push_back(std::make_unique<RawConnection>(port, from));
        const QByteArray head = requestHead("POST", syncPath, {"Content-Type: application/json"});
        // Each tick sends the next single byte of the same head to every slow connection; m_sent
        // modulo the head size wraps to the start, so the trickle never completes a request, and
        // failed sends on closed sockets are ignored.
        QObject::connect(&m_timer, &QTimer::timeout, [this, head] {
            for (const auto &connection : m_slow)
                connection->send(head.mid(m_sent % head.size(), 1));
            ++m_sent;
        });
        // The timer fires only while an event loop runs, e.g. during QTest::qWait, so the first
        // byte leaves one second after that begins.
        m_timer.start(1000);
    }
    bool allConnected() const
    {
        // Only checks that connect returned, which the kernel can complete before the server
        // accepts; empty lists count as all connected.
        for (const auto *list : {&m_slow, &m_idle})
            for (const auto &connection : *list)
                if (!connection->connected())
                    return false;
        return true;
    }

private:
    std::vector<std::unique_ptr<RawConnection>> m_slow;
    std::vector<std::unique_ptr<RawConnection>> m_idle;
    QTimer m_timer;
    // Counts timer ticks and is also the index of the next byte to send, taken modulo the head
    // size.
    int m_sent = 0;
};

} // namespace

// Most tests start their own SyncServerProcess with the options under test; the shared m_server
// serves the body and header limits, the port clash and the usage line.
class ServerAttackTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The 65536-byte body limit is what the body rows measure against; the failure limit is
        // set far above anything these tests send, so the shared server's auth brake plays no part
        // here.
        QVERIFY2(startPlain(m_server, {QStringLiteral("--max-body"), QStringLiteral("65536"),
                                       QStringLiteral("--auth-failure-limit"), QStringLiteral("100000")}),
                 qPrintable(m_server.errorText()));
        m_token = m_server.createAccount(QStringLiteral("alice"));
        QCOMPARE(m_client.registerDevice(m_token, deviceA).status, 200);
    }

    // However a body is framed or coded, the server stops reading it at
    // --max-body (or refuses the framing) and answers before the client
    // has finished sending; nothing of it is stored.
    void bodiesStopAtTheLimit_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<bool>("halfClose");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("uuid"); // a record the request carries; never stored

        const QString uuid = QStringLiteral("00000000-0000-4000-8000-0000000000a1");
        auto recordBody = [](const QString &uuid, int padding) {
            // The padding string inflates one password record; 1024 * 1024 padding makes a body
            // over 1 MiB, sixteen times the 64 KiB limit.
            return SignedClient::syncBody(epoch, QJsonArray{passwordRecord(uuid, nowText(), QString(padding, QLatin1Char('a')))});
        };

        // 16 times the limit in chunks, and no last chunk: a server that
        // read to the end would still be waiting.
        const QByteArray big = recordBody(uuid, 1024 * 1024);
        QTest::newRow("chunked, never ending")
            << requestHead("POST", syncPath, signedHeaders(m_token, deviceA, big) << "Transfer-Encoding: chunked")
                   + chunked(big, 8192)
            << false << 413 << uuid;
        // The declared length alone exceeds the limit, so the server can refuse on the head before
        // reading any body.
        QTest::newRow("Content-Length over the limit")
            << requestHead("POST", syncPath,
                           signedHeaders(m_token, deviceA, big) << "Content-Length: " + QByteArray::number(big.size()))
                   + big
            << false << 413 << uuid;
        // A body that would only end when the connection does.
        const QByteArray small = recordBody(QStringLiteral("00000000-0000-4000-8000-0000000000a2"), 10);
        // Neither Content-Length nor Transfer-Encoding is sent, so the expected answer is 411
        // after the half-close marks the stream's end, and the a2 record must not appear in
        // storage.
        QTest::newRow("no length, half-closed")
            << requestHead("POST", syncPath, signedHeaders(m_token, deviceA, small)) + small << true << 411
            << QStringLiteral("00000000-0000-4000-8000-0000000000a2");
        // 16 KiB inflating to 16 MiB, signed as it is sent.
        const QByteArray bomb = gzipped(QByteArray(16 * 1024 * 1024, '['));
        // Expected 415: the gzip coding itself is refused; no uuid is given because the body is
        // only brackets and holds no record.
        QTest::newRow("gzip bomb")
            << requestHead("POST", syncPath,
                           signedHeaders(m_token, deviceA, bomb) << "Content-Encoding: gzip"
                                                                  << "Content-Length: " + QByteArray::number(bomb.size()))
                   + bomb
            << false << 415 << QString();
        QByteArray manyHeaders;
        // Each line is about 215 bytes, so 20,000 of them make a head of roughly 4 MB.
        for (int i = 0; i < 20000; ++i)
            manyHeaders += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(200, 'f') + "\r\n";
        QTest::newRow("20,000 header lines")
            << "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n" + manyHeaders + "\r\n" << false << 431 << QString();
        QTest::newRow("one 100 KiB header")
            << requestHead("GET", QStringLiteral("/healthz"), {"X-Filler: " + QByteArray(100 * 1024, 'f')}) << false
            << 431 << QString();
        QByteArray fields;
        // Each line is under 10 bytes, about 1.3 KB in all, so the 431 here is due to the number
        // of header fields, not their size.
        for (int i = 0; i < 150; ++i)
            fields += "X-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("150 short header lines")
            << "GET /healthz HTTP/1.1\r\nHost: 127.0.0.1\r\n" + fields + "\r\n" << false << 431 << QString();
    }

    void bodiesStopAtTheLimit()
    {
        QFETCH(QByteArray, request);
        QFETCH(bool, halfClose);
        QFETCH(int, status);
        QFETCH(QString, uuid);

        RawConnection connection(m_server.port());
        QVERIFY(connection.connected());
        connection.sendUntilAnswered(request);
        if (halfClose)
            connection.shutdownWrite();
        QCOMPARE(connection.readStatus(), status);

        // Rows whose body carried no record skip the storage check; the others sync with deviceA
        // from the epoch and require a 200 reply that lacks the uuid.
        if (!uuid.isEmpty()) {
            const HttpReply all = m_client.sync(m_token, deviceA, SignedClient::syncBody(epoch));
            QCOMPARE(all.status, 200);
            QVERIFY(!all.body.contains(uuid.toUtf8()));
        }
    }

    // Connections that hold a socket but send nothing (or a byte a second)
    // cost no worker: a signed sync from elsewhere is answered at once.
    void slowAndIdleClientsLockNobodyOut_data()
    {
        QTest::addColumn<QStringList>("options");
        // Under the default per-address limit some of the 220 held connections may be refused by
        // the server, yet the sync from another address must still be fast.
        QTest::newRow("default limits") << QStringList();
        QTest::newRow("every connection admitted")
            << QStringList{QStringLiteral("--max-connections-per-address"), QStringLiteral("1000")};
    }

    void slowAndIdleClientsLockNobodyOut()
    {
        QFETCH(QStringList, options);
        // A separate server per row keeps the 220 held sockets from touching the shared server.
        SyncServerProcess server;
        QVERIFY2(startPlain(server, options), qPrintable(server.errorText()));
        const QString token = server.createAccount(QStringLiteral("bob"));
        SignedClient client(server);
        QCOMPARE(client.registerDevice(token, deviceA).status, 200);

        HeldConnections held;
        // 200 idle and 20 slow connections, all from 127.0.0.2.
        held.open(server.port(), "127.0.0.2", 200, 20);
        QVERIFY(held.allConnected());
        // The slow ones have sent part of their heads.
        QTest::qWait(2500);
        // Three syncs in a row, each required to finish under one second while the held
        // connections stay open.
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            const HttpReply reply = client.sync(token, deviceA, SignedClient::syncBody(epoch));
            QCOMPARE(reply.status, 200);
            QVERIFY2(timer.elapsed() < 1000, qPrintable(QStringLiteral("a sync took %1 ms").arg(timer.elapsed())));
        }
    }

    // SIGTERM ends the service promptly whatever the clients hold: idle,
    // trickling and half-sent requests are cut, not waited for.
    void sigtermIsNotHeldUpByClients()
    {
        SyncServerProcess server;
        QVERIFY2(startPlain(server, {}), qPrintable(server.errorText()));
        HeldConnections held;
        held.open(server.port(), "127.0.0.2", 40, 20);
        RawConnection halfSent(server.port());
        // Declares 1000 bytes of body but sends 500, so the server is left waiting mid-body.
        QVERIFY(halfSent.send(requestHead("POST", syncPath, {"Content-Length: 1000"}) + QByteArray(500, '{')));
        QVERIFY(held.allConnected());
        // Confirms the server still answers while all these connections are held, before it is
        // stopped.
        QCOMPARE(SignedClient(server).get(QStringLiteral("/healthz")).status, 200);

        QElapsedTimer timer;
        timer.start();
        QVERIFY(server.stop());
        // Well inside the 10 s that requests being answered may take.
        QVERIFY2(timer.elapsed() < 5000, qPrintable(QStringLiteral("stopping took %1 ms").arg(timer.elapsed())));
        // Shutdown must reach its own stopped event in the log, not just end the process.
        QVERIFY(server.log().contains("{\"event\":\"stopped\"}"));
    }

    void secondServerOnTheSamePortFails()
    {
        // A second serve on the shared server's port, run through the admin helper.
        const auto second = m_server.admin({QStringLiteral("serve"), QStringLiteral("--listen"),
                                            QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                            QString::number(m_server.port())});
        QVERIFY2(second.exitCode != 0 && second.exitCode != -1, second.err.constData());
        QVERIFY2(second.err.contains("in use"), second.err.constData());
        // The first server must still answer after the clash.
        QCOMPARE(m_client.get(QStringLiteral("/healthz")).status, 200);
    }

    // Failures at an address, or presenting an account's token, slow the
    // guesser; a device that proves itself passes regardless.
    void neighboursFailuresNeverSlowAValidDevice()
    {
        SyncServerProcess server;
        // Three failures are the limit, so the fourth attempt of a kind is the first to be braked.
        QVERIFY2(startPlain(server, {QStringLiteral("--auth-failure-limit"), QStringLiteral("3")}),
                 qPrintable(server.errorText()));
        const QString token = server.createAccount(QStringLiteral("carol"));
        SignedClient client(server);
        QCOMPARE(client.registerDevice(token, deviceA).status, 200);

        // Someone elsewhere presents carol's token with bad signatures...
        const QByteArray body = SignedClient::syncBody(epoch);
        auto forged = [&] {
            RawConnection connection(server.port(), "127.0.0.2");
            const QString timestamp = nowText();
            connection.send(requestHead("POST", syncPath,
                                        {"auth-token: " + token.toUtf8(), "device-id: " + deviceA.toUtf8(),
                                         "X-Request-Timestamp: " + timestamp.toUtf8(),
                                         "X-Request-Signature: " + signBody(token, timestamp, body + ' '),
                                         "Content-Length: " + QByteArray::number(body.size()), "Connection: close"})
                            + body);
            return connection.readStatus();
        };
        // Three failures answer 401 and the fourth 429.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(forged(), 401);
        QCOMPARE(forged(), 429);
        // ...which brakes the account for everyone without a registered
        // device, even with the token and a good signature.
        QCOMPARE(client.sync(token, strangerDevice, body).status, 429);

        // A neighbour at this address guesses tokens.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(client.get(setupInfoPath, {{"auth-token", "guess-" + QByteArray::number(i)}}).status, 401);
        const HttpReply guessed = client.get(setupInfoPath, {{"auth-token", "guess"}});
        QCOMPARE(guessed.status, 429);
        QVERIFY(guessed.retryAfter.toInt() > 0);

        // Both the address and the account are braked; carol's device is not.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(client.sync(token, deviceA, body).status, 200);
    }

    // X-Forwarded-For names the client only when a trusted proxy sent it.
    void forwardedForCountsOnlyFromTrustedProxies_data()
    {
        QTest::addColumn<QByteArrayList>("failingFrom");  // "local address|forwarded for" per failure
        QTest::addColumn<QByteArray>("probeFrom");
        QTest::addColumn<int>("probeStatus");

        QTest::newRow("forgery does not hide the sender")
            << QByteArrayList{"127.0.0.1|10.0.0.1", "127.0.0.1|10.0.0.2", "127.0.0.1|10.0.0.3"}
            << QByteArray("127.0.0.1|10.0.0.4") << 429;
        QTest::newRow("forgery does not block the named address")
            << QByteArrayList{"127.0.0.1|10.9.9.9", "127.0.0.1|10.9.9.9", "127.0.0.1|10.9.9.9"}
            << QByteArray("127.0.0.2|10.9.9.9") << 401;
        QTest::newRow("a trusted proxy's client is braked")
            << QByteArrayList{"127.0.0.2|10.1.1.1", "127.0.0.2|10.1.1.1", "127.0.0.2|10.1.1.1"}
            << QByteArray("127.0.0.2|10.1.1.1") << 429;
        QTest::newRow("not the proxy's other clients")
            << QByteArrayList{"127.0.0.2|10.1.1.1", "127.0.0.2|10.1.1.1", "127.0.0.2|10.1.1.1"}
            << QByteArray("127.0.0.2|10.2.2.2") << 401;
        QTest::newRow("a spoofed hop before the proxy's is not believed")
            << QByteArrayList{"127.0.0.2|10.5.5.5, 10.1.1.1", "127.0.0.2|10.6.6.6, 10.1.1.1",
                              "127.0.0.2|10.7.7.7, 10.1.1.1"}
            << QByteArray("127.0.0.2|10.1.1.1") << 429;
    }

    void forwardedForCountsOnlyFromTrustedProxies()
    {
        QFETCH(QByteArrayList, failingFrom);
        QFETCH(QByteArray, probeFrom);
        QFETCH(int, probeStatus);

        SyncServerProcess server;
        QVERIFY2(startPlain(server, {QStringLiteral("--behind-proxy"), QStringLiteral("--trusted-proxy"),
                                     QStringLiteral("127.0.0.2"), QStringLiteral("--auth-failure-limit"),
                                     QStringLiteral("3")}),
                 qPrintable(server.errorText()));
        auto attempt = [&](const QByteArray &fromAndFor) {
            // Splits "local|forwarded" into the address to bind and the X-Forwarded-For value;
            // each attempt is a fresh bodiless GET with a wrong token.
            const QList<QByteArray> parts = fromAndFor.split('|');
            RawConnection connection(server.port(), parts.at(0).constData());
            connection.send(requestHead("GET", setupInfoPath,
                                        {"auth-token: wrong", "X-Forwarded-For: " + parts.at(1),
                                         "Connection: close"}));
            return connection.readStatus();
        };
        for (const QByteArray &failure : failingFrom)
            QCOMPARE(attempt(failure), 401);
        QCOMPARE(attempt(probeFrom), probeStatus);
    }

    void tlsKeyReadableByOthersIsRefused()
    {
        SyncServerProcess server;
        // start() without arguments is used here as the TLS start, since this test expects it to
        // create server.key next to the CA certificate.
        QVERIFY2(server.start(), qPrintable(server.errorText()));
        QVERIFY(server.stop());
        QFile key(QFileInfo(server.caCertificatePath()).dir().filePath(QStringLiteral("server.key")));
        // Only group read is added, giving mode 0640, and the server already refuses that.
        QVERIFY(key.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        QVERIFY(!server.start());
        QVERIFY2(server.errorText().contains(QStringLiteral("readable by others")), qPrintable(server.errorText()));
        // Back to 0600, the same server must start again.
        QVERIFY(key.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        QVERIFY2(server.start(), qPrintable(server.errorText()));
    }

    void onlyForwardSecretAeadSuites_data()
    {
        QTest::addColumn<QString>("cipher");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("TLS 1.2 CBC with SHA-1") << QStringLiteral("ECDHE-ECDSA-AES128-SHA") << false;
        QTest::newRow("TLS 1.2 CBC with SHA-256") << QStringLiteral("ECDHE-ECDSA-AES128-SHA256") << false;
        // All four names are ECDHE-ECDSA suites, so the accepted rows can only negotiate if the
        // server's certificate holds an ECDSA key.
        QTest::newRow("TLS 1.2 AES-GCM") << QStringLiteral("ECDHE-ECDSA-AES128-GCM-SHA256") << true;
        QTest::newRow("TLS 1.2 ChaCha20-Poly1305") << QStringLiteral("ECDHE-ECDSA-CHACHA20-POLY1305") << true;
    }

    void onlyForwardSecretAeadSuites()
    {
        QFETCH(QString, cipher);
        QFETCH(bool, accepted);
        // One TLS server is started on the first row and reused by the rest; it lives until the
        // test object is destroyed.
        if (!m_tlsServer) {
            m_tlsServer = std::make_unique<SyncServerProcess>();
            QVERIFY2(m_tlsServer->start(), qPrintable(m_tlsServer->errorText()));
        }
        const QSslCipher suite(cipher);
        // A name the client's TLS library does not know gives a null cipher, which would make a
        // refused row pass without testing anything.
        QVERIFY2(!suite.isNull(), "the TLS library offers this suite to clients");
        QSslConfiguration config = m_tlsServer->sslConfiguration();
        config.setProtocol(QSsl::TlsV1_2);
        // TLS 1.2 with exactly one suite means the handshake succeeds only if the server accepts
        // that suite.
        config.setCiphers({suite});
        QSslSocket socket;
        socket.setSslConfiguration(config);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), quint16(m_tlsServer->port()),
                                      QStringLiteral("localhost"));
        const bool encrypted = socket.waitForEncrypted(15000);
        QCOMPARE(encrypted, accepted);
        if (accepted)
            QCOMPARE(socket.sessionCipher().name(), cipher);
    }

    void shortLoopbackFormAndUsageLine()
    {
        // "127.1" is 127.0.0.1: plain HTTP there needs no proxy.
        SyncServerProcess server;
        QVERIFY2(startPlain(server, {QStringLiteral("--listen"), QStringLiteral("127.1")}),
                 qPrintable(server.errorText()));
        QCOMPARE(SignedClient(server).get(QStringLiteral("/healthz")).status, 200);

        const auto help = m_server.admin({QStringLiteral("serve"), QStringLiteral("--help")});
        QCOMPARE(help.exitCode, 0);
        // Only the first line of the help output, up to the first newline, is checked.
        const QByteArray usage = help.out.left(help.out.indexOf('\n'));
        QVERIFY2(usage.startsWith("Usage: quarnel-sync-server serve"), usage.constData());
        // The usage line must not show the directory held in QUARNEL_BIN_DIR.
        QVERIFY2(!usage.contains(qgetenv("QUARNEL_BIN_DIR")), usage.constData());
    }

private:
    SyncServerProcess m_server;
    // Declared after m_server so that it is built from an already constructed server.
    SignedClient m_client{m_server};
    // Set in initTestCase; alice's token, with deviceA registered to it.
    QString m_token;
    std::unique_ptr<SyncServerProcess> m_tlsServer;
};

// A Qt event loop without GUI, which the QTimer in HeldConnections and the QProcess calls rely on.
QTEST_GUILESS_MAIN(ServerAttackTest)
#include "tst_server_attacks.moc"
