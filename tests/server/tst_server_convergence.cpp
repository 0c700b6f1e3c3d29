// Several simulated vaults with skewed clocks edit, delete and synchronise
// against the real server in seeded random interleavings — dropped replies,
// edits while a sync is in flight, two devices at once, one device running
// two syncs at once, two server instances on one database taking requests
// at random — and must end holding the newest version of every record.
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

        QHash<QString, Edit> newest; // the edit each record must end with
        int created = 0;
        auto edit = [&](Device &d) {
            QString uuid;
            if (d.rows.isEmpty() || random.bounded(4) == 0) {
                uuid = QStringLiteral("00000000-0000-4000-8000-%1").arg(seed * 10000 + ++created, 12, 10, QLatin1Char('0'));
            } else {
                const QStringList keys = d.rows.keys();
                uuid = keys.at(random.bounded(int(keys.size())));
            }
            const qint64 time = d.now();
            const bool deleted = d.rows.contains(uuid) && random.bounded(6) == 0;
            const QString site = QStringLiteral("%1:%2").arg(d.id).arg(time);
            d.rows.insert(uuid, {passwordRecord(uuid, requestTimestamp(time), site, deleted), time});
            const auto known = newest.constFind(uuid);
            if (known == newest.constEnd() || time > known->time)
                newest.insert(uuid, {time, site, deleted});
        };
        auto post = [&](Device &d, const QByteArray &body) {
            SignedPost p{QStringLiteral("/quarnelvault/api/sync"), body, token, d.id};
            p.timestamp = requestTimestamp(d.now());
            return p;
        };

        for (int step = 0; step < 160; ++step) {
            Device &d = devices[random.bounded(int(devices.size()))];
            switch (random.bounded(7)) {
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
                QVERIFY2(row->time == it->time && row->record.value(QStringLiteral("site")).toString() == it->site,
                         qPrintable(QStringLiteral("%1 holds %2 from %3, the newest is from %4")
                                        .arg(d.id, it.key(), row->record.value(QStringLiteral("site")).toString(),
                                             it->site)));
                QCOMPARE(row->record.value(QStringLiteral("is_deleted")).toBool(), it->deleted);
            }
        }
    }

private:
    SyncServerProcess m_server;
    SyncServerProcess m_second;
};

QTEST_GUILESS_MAIN(ServerConvergenceTest)
#include "tst_server_convergence.moc"
