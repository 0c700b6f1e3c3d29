// Several simulated vaults with skewed clocks edit, delete and synchronise
// against the real server in seeded random interleavings — dropped replies,
// edits while a sync is in flight, two devices at once, one device running
// two syncs at once, two devices editing one record at the same instant,
// two server instances on one database taking requests at random — and
// must end holding the newest version of every record.
// The devices follow the client's rules exactly: they send rows whose
// updated_at text is greater than the stored mark, merge by later
// updated_at (equal keeps the local row), and store the reply's mark only
// after merging.

#include "signed_client.h"
#include "test_backend.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Microseconds since the epoch of the two forms that occur here: the
// client's (3 or 6 fractional digits) and the server's marks (6), all UTC.
qint64 parseTime(const QString &text)
{
    const QDateTime seconds = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    QDateTime utc = seconds;
    utc.setTimeSpec(Qt::UTC);
    const QString fraction = text.mid(20, text.size() - 21);
    return utc.toSecsSinceEpoch() * 1000000 + fraction.leftJustified(6, QLatin1Char('0')).toLongLong();
}

struct Row
{
    QJsonObject record;
    qint64 time = 0;
};

struct Edit
{
    qint64 time = 0;
    QString site;
    bool deleted = false;
};

class Device
{
public:
    Device(QString id, qint64 offsetUs) : id(std::move(id)), offsetUs(offsetUs) {}

    // This device's clock: skewed, and never standing still.
    qint64 now()
    {
        m_last = std::max(QDateTime::currentMSecsSinceEpoch() * 1000 + offsetUs, m_last + 1);
        return m_last;
    }

    QByteArray collect()
    {
        QJsonArray changes;
        for (const Row &row : std::as_const(rows)) {
            if (row.record.value(QStringLiteral("updated_at")).toString() > mark)
                changes.append(row.record);
        }
        return SignedClient::syncBody(mark, changes);
    }

    bool merge(const HttpReply &reply)
    {
        if (reply.status != 200)
            return false;
        const QJsonObject body = reply.json();
        for (const QJsonValue &value : body.value(QStringLiteral("password_changes")).toArray()) {
            const QJsonObject record = value.toObject();
            const QString uuid = record.value(QStringLiteral("uuid")).toString();
            const qint64 time = parseTime(record.value(QStringLiteral("updated_at")).toString());
            const bool deleted = record.value(QStringLiteral("is_deleted")) == QJsonValue(true);
            const auto local = rows.constFind(uuid);
            if (local == rows.constEnd()) {
                if (!deleted)
                    rows.insert(uuid, {record, time});
            } else if (time > local->time) {
                rows.insert(uuid, {record, time});
            }
        }
        mark = body.value(QStringLiteral("new_sync_timestamp")).toString();
        return true;
    }

    const QString id;
    const qint64 offsetUs;
    QString mark = QStringLiteral("1970-01-01T00:00:00.000Z");
    QHash<QString, Row> rows;

private:
    qint64 m_last = 0;
};

} // namespace

class ServerConvergenceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Devices an hour apart must be let in to be tested at all.
        QString error;
        QVERIFY2(startOnTestBackend(m_server, {QStringLiteral("--timestamp-window"), QStringLiteral("7300")}, &error),
                 qPrintable(error));
        // A second instance on the same database and key: the devices talk
        // to either at random, as behind a load balancer.
        m_second.setDatabase(m_server.databaseAddress());
        QVERIFY2(m_second.start({QStringLiteral("--timestamp-window"), QStringLiteral("7300"), QStringLiteral("--key-file"),
                                 m_server.keyFilePath()}),
                 qPrintable(m_second.errorText()));
    }

    void convergesUnderRandomInterleavings_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed : {1u, 2u, 3u, 20261216u})
            QTest::addRow("seed %u", seed) << seed;
    }

    void convergesUnderRandomInterleavings()
    {
        QFETCH(quint32, seed);
        QRandomGenerator random(seed);
        const QString account = QStringLiteral("sim%1").arg(seed);
        const QString token = m_server.createAccount(account);
        QVERIFY(!token.isEmpty());
        SignedClient first(m_server);
        SignedClient second(m_second);
        auto instance = [&]() -> SignedClient & { return random.bounded(2) == 0 ? first : second; };
        SignedClient &client = first;

        const qint64 hour = 3600LL * 1000000;
        std::vector<Device> devices;
        devices.emplace_back(QStringLiteral("device-ahead-%1").arg(seed), hour);
        devices.emplace_back(QStringLiteral("device-right-%1").arg(seed), 0);
        devices.emplace_back(QStringLiteral("device-behind-%1").arg(seed), -hour);
        for (Device &d : devices)
            QCOMPARE(client.registerDevice(token, d.id).status, 200);

        // The edit each record must end with: the later one, and of two at
        // the same instant the one that reached the service first.
        QHash<QString, Edit> newest;
        int created = 0;
        auto edit = [&](Device &d, QString uuid = QString(), std::optional<qint64> at = std::nullopt) {
            if (uuid.isEmpty() && (d.rows.isEmpty() || random.bounded(4) == 0)) {
                uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(seed * 10000 + ++created, 12, 10, QLatin1Char('0'));
            } else if (uuid.isEmpty()) {
                const QStringList keys = d.rows.keys();
                uuid = keys.at(random.bounded(int(keys.size())));
            }
            const qint64 time = at.value_or(d.now());
            const bool deleted = d.rows.contains(uuid) && random.bounded(6) == 0;
            const QString site = QStringLiteral("%1:%2").arg(d.id).arg(time);
            d.rows.insert(uuid, {passwordRecord(uuid, requestTimestamp(time), site, deleted), time});
            const auto known = newest.constFind(uuid);
            if (known == newest.constEnd() || time > known->time)
                newest.insert(uuid, {time, site, deleted});
            return std::pair{uuid, time};
        };
        auto post = [&](Device &d, const QByteArray &body) {
            SignedPost p{QStringLiteral("/quarnelvault/api/sync"), body, token, d.id};
            p.timestamp = requestTimestamp(d.now());
            return p;
        };

        for (int step = 0; step < 160; ++step) {
            Device &d = devices[random.bounded(int(devices.size()))];
            switch (random.bounded(8)) {
            case 0:
            case 1:
                edit(d);
                break;
            case 2: // a plain run
                QVERIFY(d.merge(instance().post(post(d, d.collect()))));
                break;
            case 3: { // an edit while the run is in flight
                QNetworkReply *reply = instance().send(post(d, d.collect()));
                edit(d);
                QVERIFY(d.merge(SignedClient::wait(reply)));
                break;
            }
            case 4: // the reply is lost
                QCOMPARE(instance().post(post(d, d.collect())).status, 200);
                break;
            case 5: { // two devices at once
                Device &e = devices[(&d - devices.data() + 1) % devices.size()];
                QNetworkReply *one = instance().send(post(d, d.collect()));
                QNetworkReply *two = instance().send(post(e, e.collect()));
                const HttpReply a = SignedClient::wait(one);
                const HttpReply b = SignedClient::wait(two);
                QVERIFY(d.merge(a));
                QVERIFY(e.merge(b));
                break;
            }
            case 6: { // a manual run while an automatic one is in flight
                QNetworkReply *one = instance().send(post(d, d.collect()));
                QNetworkReply *two = instance().send(post(d, d.collect()));
                const HttpReply a = SignedClient::wait(one);
                const HttpReply b = SignedClient::wait(two);
                const bool swap = random.bounded(2) == 0;
                QVERIFY(d.merge(swap ? b : a));
                QVERIFY(d.merge(swap ? a : b));
                break;
            }
            case 7: { // another device edits the same record at the same instant, after this one's reached the service
                Device &e = devices[(&d - devices.data() + 1) % devices.size()];
                const auto [uuid, time] = edit(d);
                QVERIFY(d.merge(instance().post(post(d, d.collect()))));
                // (A device's edit never carries a time before the row it replaces.)
                const auto held = e.rows.constFind(uuid);
                if (held == e.rows.constEnd() || held->time < time)
                    edit(e, uuid, time);
                QVERIFY(e.merge(instance().post(post(e, e.collect()))));
                break;
            }
            }
        }

        // Every device syncs twice: the first round carries everything up,
        // the second brings down what the others sent in the first.
        for (int round = 0; round < 2; ++round) {
            for (Device &d : devices)
                QVERIFY(d.merge(instance().post(post(d, d.collect()))));
        }

        // A new device restoring the vault sees the service's whole state.
        Device restored(QStringLiteral("device-restored-%1").arg(seed), 0);
        QCOMPARE(client.registerDevice(token, restored.id).status, 200);
        QVERIFY(restored.merge(instance().post(post(restored, restored.collect()))));
        devices.push_back(restored);

        QVERIFY(newest.size() > 5);
        QVERIFY(m_second.log().contains("path=/quarnelvault/api/sync status=200"));
        for (const Device &d : devices) {
            for (auto it = newest.constBegin(); it != newest.constEnd(); ++it) {
                const auto row = d.rows.constFind(it.key());
                if (row == d.rows.constEnd()) {
                    QVERIFY2(it->deleted, qPrintable(QStringLiteral("%1 lacks %2").arg(d.id, it.key())));
                    continue;
                }
                // A device keeps its own edit over one of the same instant
                // (equal times keep the local row); everyone else must hold
                // the one the service kept.
                if (row->time == it->time
                    && row->record.value(QStringLiteral("site")).toString().startsWith(d.id + QLatin1Char(':')))
                    continue;
                QVERIFY2(row->time == it->time && row->record.value(QStringLiteral("site")).toString() == it->site,
                         qPrintable(QStringLiteral("%1 holds %2 from %3, the newest is from %4")
                                        .arg(d.id, it.key(), row->record.value(QStringLiteral("site")).toString(),
                                             it->site)));
                QCOMPARE(row->record.value(QStringLiteral("is_deleted")).toBool(), it->deleted);
            }
        }
    }

    // A mark the service never issued to this device proves nothing about
    // what the device holds: it gets the whole account, and a mark at the
    // start of time so that its next run sends every row it has.
    void markNotIssuedGetsTheWholeAccount_data()
    {
        QTest::addColumn<QString>("mark"); // a time, or "other" for another device's mark
        QTest::newRow("the time just now") << requestTimestamp(QDateTime::currentMSecsSinceEpoch() * 1000);
        QTest::newRow("a time next year") << QStringLiteral("2040-01-01T00:00:00.000000Z");
        QTest::newRow("another device's mark") << QStringLiteral("other");
    }

    void markNotIssuedGetsTheWholeAccount()
    {
        QFETCH(QString, mark);
        const QString token = m_server.createAccount(QStringLiteral("unissued %1").arg(QTest::currentDataTag()));
        QVERIFY(!token.isEmpty());
        SignedClient client(m_server);
        const QString writer = QStringLiteral("writer-%1").arg(QTest::currentDataTag());
        const QString reader = QStringLiteral("reader-%1").arg(QTest::currentDataTag());
        QCOMPARE(client.registerDevice(token, writer).status, 200);
        QCOMPARE(client.registerDevice(token, reader).status, 200);

        QSet<QString> written;
        QJsonArray records;
        for (int i = 0; i < 3; ++i) {
            const QString uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(700 + i, 12, 10, QLatin1Char('0'));
            written.insert(uuid);
            records.append(passwordRecord(uuid, requestTimestamp(QDateTime::currentMSecsSinceEpoch() * 1000)));
        }
        const HttpReply first = client.sync(token, writer, SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"), records));
        QCOMPARE(first.status, 200);
        if (mark == QLatin1String("other"))
            mark = first.json().value(QStringLiteral("new_sync_timestamp")).toString();
        // One more after the writer's mark.
        const QString later = QStringLiteral("00000000-0000-4000-8000-000000000799");
        written.insert(later);
        QCOMPARE(client.sync(token, writer, SignedClient::syncBody(mark, {passwordRecord(later, requestTimestamp(QDateTime::currentMSecsSinceEpoch() * 1000))})).status,
                 200);

        const HttpReply reply = client.sync(token, reader, SignedClient::syncBody(mark));
        QCOMPARE(reply.status, 200);
        QSet<QString> received;
        for (const QJsonValue &value : reply.json().value(QStringLiteral("password_changes")).toArray())
            received.insert(value.toObject().value(QStringLiteral("uuid")).toString());
        QCOMPARE(received, written);
        QVERIFY2(parseTime(reply.json().value(QStringLiteral("new_sync_timestamp")).toString()) < 1000000,
                 qPrintable(reply.json().value(QStringLiteral("new_sync_timestamp")).toString()));
    }

    // A device whose clock ran ahead wrote rows in its future; its clock
    // is set right again and it sends them. Its new mark must stay before
    // its own clock, or the edits it makes next would sort below the mark
    // and never be sent.
    void markStaysBelowTheSigningTime_data()
    {
        QTest::addColumn<qint64>("aheadSeconds");
        QTest::newRow("rows a second ahead") << qint64(1);
        QTest::newRow("rows ten minutes ahead") << qint64(600);
        QTest::newRow("rows a day ahead") << qint64(86400);
    }

    void markStaysBelowTheSigningTime()
    {
        QFETCH(qint64, aheadSeconds);
        const QString token = m_server.createAccount(QStringLiteral("set back %1").arg(aheadSeconds));
        QVERIFY(!token.isEmpty());
        SignedClient client(m_server);
        const QString device = QStringLiteral("set-back-%1").arg(aheadSeconds);
        QCOMPARE(client.registerDevice(token, device).status, 200);

        const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
        const QJsonArray rows{passwordRecord(QStringLiteral("00000000-0000-4000-8000-000000000801"),
                                             requestTimestamp(now + aheadSeconds * 1000000))};
        SignedPost post{QStringLiteral("/quarnelvault/api/sync"),
                        SignedClient::syncBody(QStringLiteral("1970-01-01T00:00:00.000Z"), rows), token, device};
        post.timestamp = requestTimestamp(now);
        const HttpReply reply = client.post(post);
        QCOMPARE(reply.status, 200);
        const QString mark = reply.json().value(QStringLiteral("new_sync_timestamp")).toString();
        QVERIFY2(parseTime(mark) < now, qPrintable(QStringLiteral("mark %1, signed at %2").arg(mark, post.timestamp)));
    }

    // A device sends an edit older than the stored one (its clock lagged),
    // and it is the newest row it sends: the mark cannot rest on that row.
    // The mark it is given must be one the service knows when presented,
    // and the stored version comes back to it.
    void markAfterARefusedEditIsKnown()
    {
        SignedClient client(m_server);
        const QString ahead = QStringLiteral("refused-ahead");
        const QString lagging = QStringLiteral("refused-lagging");
        const QString token = accountWithDevices(QStringLiteral("refused edit"), client, {ahead, lagging});
        QVERIFY(!token.isEmpty());
        const QString uuid = QStringLiteral("00000000-0000-4000-8000-000000000901");
        const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
        const QString epoch = QStringLiteral("1970-01-01T00:00:00.000Z");

        QCOMPARE(client.sync(token, ahead, SignedClient::syncBody(epoch, {passwordRecord(uuid, requestTimestamp(now - 5000000), QStringLiteral("stored"))}))
                     .status,
                 200);
        const HttpReply first = client.sync(token, lagging, SignedClient::syncBody(epoch));
        QCOMPARE(first.status, 200);
        const QString firstMark = first.json().value(QStringLiteral("new_sync_timestamp")).toString();

        const HttpReply refused = client.sync(
            token, lagging,
            SignedClient::syncBody(firstMark, {passwordRecord(uuid, requestTimestamp(now - 10000000), QStringLiteral("lagging"))}));
        QCOMPARE(refused.status, 200);
        const QJsonArray back = refused.json().value(QStringLiteral("password_changes")).toArray();
        QCOMPARE(back.size(), 1);
        QCOMPARE(back.at(0).toObject().value(QStringLiteral("site")).toString(), QStringLiteral("stored"));
        const QString mark = refused.json().value(QStringLiteral("new_sync_timestamp")).toString();

        // Presented, the mark is known: nothing new, and a mark after it.
        const HttpReply next = client.sync(token, lagging, SignedClient::syncBody(mark));
        QCOMPARE(next.status, 200);
        QCOMPARE(next.json().value(QStringLiteral("password_changes")).toArray().size(), 0);
        QVERIFY2(parseTime(next.json().value(QStringLiteral("new_sync_timestamp")).toString()) > parseTime(mark),
                 qPrintable(next.json().value(QStringLiteral("new_sync_timestamp")).toString()));
    }

    // More records in one sync than one statement merges: every one of
    // them must carry a number past the marks other devices hold.
    void largeSyncReachesDevicesWithMarks()
    {
        SignedClient client(m_server);
        const QString writer = QStringLiteral("large-writer");
        const QString reader = QStringLiteral("large-reader");
        const QString token = accountWithDevices(QStringLiteral("large sync"), client, {writer, reader});
        QVERIFY(!token.isEmpty());
        const QString epoch = QStringLiteral("1970-01-01T00:00:00.000Z");
        const HttpReply first = client.sync(token, reader, SignedClient::syncBody(epoch));
        QCOMPARE(first.status, 200);

        QSet<QString> written;
        QJsonArray records;
        const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000;
        for (int i = 0; i < 75; ++i) {
            const QString uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(1000 + i, 12, 10, QLatin1Char('0'));
            written.insert(uuid);
            records.append(passwordRecord(uuid, requestTimestamp(now - i)));
        }
        QCOMPARE(client.sync(token, writer, SignedClient::syncBody(epoch, records)).status, 200);

        const HttpReply reply = client.sync(
            token, reader, SignedClient::syncBody(first.json().value(QStringLiteral("new_sync_timestamp")).toString()));
        QCOMPARE(reply.status, 200);
        QSet<QString> received;
        for (const QJsonValue &value : reply.json().value(QStringLiteral("password_changes")).toArray())
            received.insert(value.toObject().value(QStringLiteral("uuid")).toString());
        QCOMPARE(received, written);
    }

private:
    // A new account with these devices registered; its token, or nothing.
    QString accountWithDevices(const QString &name, SignedClient &client, const QStringList &devices)
    {
        const QString token = m_server.createAccount(name);
        for (const QString &device : devices) {
            if (token.isEmpty() || client.registerDevice(token, device).status != 200)
                return QString();
        }
        return token;
    }

    SyncServerProcess m_server;
    SyncServerProcess m_second;
};

QTEST_GUILESS_MAIN(ServerConvergenceTest)
#include "tst_server_convergence.moc"
