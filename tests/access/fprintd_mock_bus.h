#pragma once

// A private D-Bus daemon that stands in for the system bus, and on it a
// python3-dbusmock fprintd (fprintd_mock.py) whose behaviour each test picks.
// Install the bus before anything touches QDBusConnection::systemBus(): Qt
// reads DBUS_SYSTEM_BUS_ADDRESS once.

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

class FprintdMockBus
{
public:
    FprintdMockBus() = default;
    FprintdMockBus(const FprintdMockBus &) = delete;
    FprintdMockBus &operator=(const FprintdMockBus &) = delete;
    ~FprintdMockBus()
    {
        stopFprintd();
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.terminate();
            m_bus.waitForFinished(5000);
        }
    }

    // Starts the bus daemon; false (with a reason in error()) when it fails.
    bool startBus()
    {
        endWithTest(m_bus);
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary directory"));
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"),
                            QStringLiteral("--print-address=1")});
        m_bus.setProcessChannelMode(QProcess::SeparateChannels);
        m_bus.start();
        if (!m_bus.waitForStarted(10000))
            return fail(QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString());
        QByteArray address;
        const QDeadlineTimer deadline(10000);
        while (!address.contains('\n') && !deadline.hasExpired()) {
            m_bus.waitForReadyRead(200);
            address += m_bus.readAllStandardOutput();
        }
        address = address.trimmed();
        if (address.isEmpty())
            return fail(QStringLiteral("dbus-daemon printed no address"));
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        return true;
    }

    // Starts the mock fprintd with the given parameters and waits until it
    // serves.
    bool startFprintd(const QJsonObject &parameters)
    {
        stopFprintd();
        QString templatePath = QFINDTESTDATA("fprintd_mock.py");
        // A compiler cache may leave __FILE__ relative to another build
        // folder; the source tree is also handed to every test.
        if (templatePath.isEmpty() && qEnvironmentVariableIsSet("QUARNEL_SOURCE_DIR"))
            templatePath = qEnvironmentVariable("QUARNEL_SOURCE_DIR") + QStringLiteral("/tests/access/fprintd_mock.py");
        if (templatePath.isEmpty())
            return fail(QStringLiteral("fprintd_mock.py not found"));
        m_logPath = m_dir.filePath(QStringLiteral("fprintd-%1.log").arg(++m_runs));
        endWithTest(m_mock);
        m_mock.setProgram(QStringLiteral("/usr/bin/python3"));
        m_mock.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                             QStringLiteral("-t"), templatePath, QStringLiteral("-l"), m_logPath,
                             QStringLiteral("-p"),
                             QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact))});
        m_mock.setProcessChannelMode(QProcess::ForwardedChannels);
        m_mock.start();
        if (!m_mock.waitForStarted(10000))
            return fail(QStringLiteral("dbusmock did not start: ") + m_mock.errorString());
        const QDeadlineTimer deadline(20000);
        while (!logLines().contains(QStringLiteral("ready"))) {
            if (deadline.hasExpired() || m_mock.state() == QProcess::NotRunning)
                return fail(QStringLiteral("dbusmock did not get ready"));
            QTest::qWait(20);
        }
        return true;
    }

    void stopFprintd()
    {
        if (m_mock.state() == QProcess::NotRunning)
            return;
        m_mock.terminate();
        if (!m_mock.waitForFinished(5000)) {
            m_mock.kill();
            m_mock.waitForFinished(5000);
        }
    }

    // Sudden death of the service, as in a crash.
    void killFprintd()
    {
        m_mock.kill();
        m_mock.waitForFinished(5000);
    }

    // The log of the current (or last) mock without time stamps: "Claim \"\"",
    // "VerifyStart \"any\"", "Release", "emit ...", "X raised: ...", "ready".
    QStringList logLines() const
    {
        QFile file(m_logPath);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        const QList<QByteArray> raw = file.readAll().split('\n');
        for (const QByteArray &line : raw) {
            const int space = line.indexOf(' ');
            if (space > 0)
                lines.append(QString::fromUtf8(line.mid(space + 1)));
        }
        return lines;
    }

    // Only the methods called, in order.
    QStringList calls() const
    {
        QStringList names;
        for (const QString &line : logLines()) {
            if (line == QLatin1String("ready") || line.startsWith(QLatin1String("emit "))
                || line.contains(QLatin1String(" raised: ")))
                continue;
            names.append(line.section(QLatin1Char(' '), 0, 0));
        }
        return names;
    }

    // The calls that fprintd answered with an error.
    QStringList failedCalls() const
    {
        QStringList failed;
        for (const QString &line : logLines()) {
            if (line.contains(QLatin1String(" raised: ")))
                failed.append(line);
        }
        return failed;
    }

    QString error() const { return m_error; }

private:
    // A crashed test must not leave the bus or the mock running (they would
    // also keep ctest waiting on their output).
    static void endWithTest(QProcess &process)
    {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
    QString m_logPath;
    QString m_error;
    int m_runs = 0;
};
