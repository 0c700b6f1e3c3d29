/*
 * Checks that DeviceInfoService turns the contents of a machine-id file into a 44-character Base64
 * SHA-256 identifier, and that it falls back to a time-based one when the file is missing, blank
 * or unreadable. Each case points the service at a path inside a temporary directory, awaits its
 * coroutines synchronously with QCoro::waitFor, and uses DiagnosticCapture to check the log:
 * nothing on the normal path and exactly one fixed line on each fallback.
 */
#include "common/diagnostics.h"
#include "sync/device_info_service.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QCoroTask>

class TestDeviceInfoService : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole run; writeFile overwrites by name, so cases that reuse a name
    // replace earlier content.
    QTemporaryDir m_dir;

    // Aborts the run rather than let a case read a partly written file.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            qFatal("cannot write test file %s", qPrintable(path));
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void identifierOfAMachineId_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // SHA-256 of the 32 hex digits alone, in Base64, computed with openssl.
        const QString expected = QStringLiteral("GezEOQCEtGdcigXB9l1pkaMu7M7EBMS5b+hxcIs14gE=");
        // Both rows must give the same identifier, so a trailing newline is not part of what is
        // hashed.
        QTest::newRow("as systemd writes it: 33 bytes with newline")
            << QByteArray("3f2a9c41d0b84e7e9a51c6f0e2d47b18\n") << expected;
        QTest::newRow("without the newline") << QByteArray("3f2a9c41d0b84e7e9a51c6f0e2d47b18") << expected;
    }

    void identifierOfAMachineId()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        const QString path = writeFile(QStringLiteral("machine-id"), content);
        DiagnosticCapture capture;
        DeviceInfoService service(path);
        const QString id = QCoro::waitFor(service.getDeviceIdentifier());
        QCOMPARE(id, expected);
        // Stable: the same machine always gets the same identifier.
        QCOMPARE(QCoro::waitFor(service.getDeviceIdentifier()), id);
        // Reading a valid machine id logs nothing.
        QCOMPARE(capture.lines(), QStringList());
    }

    void differentMachinesDiffer()
    {
        const QString a = writeFile(QStringLiteral("a"), "3f2a9c41d0b84e7e9a51c6f0e2d47b18\n");
        const QString b = writeFile(QStringLiteral("b"), "3f2a9c41d0b84e7e9a51c6f0e2d47b19\n");
        DeviceInfoService first(a);
        DeviceInfoService second(b);
        QVERIFY(QCoro::waitFor(first.getDeviceIdentifier()) != QCoro::waitFor(second.getDeviceIdentifier()));
    }

    // Reads the real default path, so only shape and stability can be checked: 44 Base64
    // characters decode to the 32 bytes of a SHA-256 digest.
    void thisMachine()
    {
        if (!QFile::exists(DeviceInfoService::defaultMachineIdPath))
            QSKIP("this machine has no /etc/machine-id");
        DiagnosticCapture capture;
        DeviceInfoService service;
        const QString id = QCoro::waitFor(service.getDeviceIdentifier());
        QCOMPARE(id.size(), 44);
        QCOMPARE(QByteArray::fromBase64(id.toLatin1()).size(), 32);
        QCOMPARE(QCoro::waitFor(service.getDeviceIdentifier()), id);
        QCOMPARE(capture.lines(), QStringList());
    }

    void fallbacks_data()
    {
        QTest::addColumn<QString>("setup"); // "missing", "dir" or file content
        QTest::addColumn<QString>("expectedLine");
        QTest::addColumn<QString>("hashedPrefix");

        // Log texts are compared as written. A missing file, an empty one and one holding only a
        // line break all count as a null id, while a directory is a read error whose message
        // follows these fixed words.
        const QString nullLine = QStringLiteral("El ID del dispositivo fue nulo, usando fallback.");
        const QString errorLine = QStringLiteral("Error al obtener la información del dispositivo: ");
        QTest::newRow("no machine-id file") << "missing" << nullLine << "null-fallback-";
        QTest::newRow("empty file") << "" << nullLine << "null-fallback-";
        QTest::newRow("only a line break") << "\n" << nullLine << "null-fallback-";
        QTest::newRow("unreadable: a directory") << "dir" << errorLine << "fallback-";
    }

    void fallbacks()
    {
        QFETCH(QString, setup);
        QFETCH(QString, expectedLine);
        QFETCH(QString, hashedPrefix);

        // The name comes from the row's setup. File rows switch to a shared name, and the missing
        // row confirms that its path really does not exist.
        QString path = m_dir.filePath(QStringLiteral("fallback-") + QString::number(qHash(setup)));
        if (setup == QLatin1String("dir"))
            QVERIFY(QDir().mkpath(path));
        else if (setup != QLatin1String("missing"))
            path = writeFile(QStringLiteral("fallback-file"), setup.toUtf8());
        else
            QVERIFY(!QFile::exists(path));

        DiagnosticCapture capture;
        DeviceInfoService service(path);
        // The fallback hashes its prefix with a millisecond time taken during the call, so every
        // millisecond from before to after is tried. For example, with before 1000 and after 1002,
        // null-fallback-1000 through null-fallback-1002 are hashed and compared.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString id = QCoro::waitFor(service.getDeviceIdentifier());
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        QCOMPARE(id.size(), 44);
        // The identifier is the digest of the prefix and the time of the call.
        bool found = false;
        for (qint64 t = before; t <= after && !found; ++t) {
            const QByteArray text = (hashedPrefix + QString::number(t)).toUtf8();
            found = QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64()) == id;
        }
        QVERIFY2(found, qPrintable(id));

        const QStringList lines = capture.lines();
        QCOMPARE(lines.size(), 1);
        if (hashedPrefix == QLatin1String("fallback-")) {
            QVERIFY(lines.first().startsWith(expectedLine));
            QVERIFY2(lines.first().size() > expectedLine.size(), "the error's text follows the fixed words");
        } else {
            QCOMPARE(lines.first(), expectedLine);
        }

        // Without a machine identifier every call gives another identifier.
        QTest::qWait(2);
        QVERIFY(QCoro::waitFor(service.getDeviceIdentifier()) != id);
    }

    void operatingSystem()
    {
        // The path points at no file, which shows that the operating-system answer does not need
        // the machine id.
        DeviceInfoService service(m_dir.filePath(QStringLiteral("none")));
        QCOMPARE(QCoro::waitFor(service.getOperatingSystem()), QStringLiteral("Linux"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceInfoService)
#include "tst_device_info_service.moc"
