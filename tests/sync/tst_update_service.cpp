// The update check against a scripted manifest endpoint on 127.0.0.1 (exact
// status and bytes), the version comparison, the refusal of download
// addresses that are not web pages (observed through URL handlers, so
// nothing is really opened), and the home screen's banner.

#include "http_endpoint.h"
#include "sync_test_support.h"
#include "vault/vault_test_support.h"

#include "common/diagnostics.h"
#include "sync/sync_base_url.h"
#include "sync/update_service.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QTcpServer>
#include <QTest>

namespace {

// UpdateService is driven straight against an HttpEndpoint serving manifestPath, with the local
// version given to its constructor, and through HomeFixture, whose home screen runs the check
// against the URL set by setSyncBaseUrlForTests. DiagnosticCapture collects the check's log,
// compared line by line: openingLines, then the lines each row expects, then end. initTestCase
// routes every scheme a manifest might name to UrlRecorder, so launchUpdateUrl and the banner's
// openUpdate are judged by what reaches the recorder. init empties the recorder and cleanup resets
// the base URL, so rows do not see each other's URLs.
const QByteArray manifestPath = "/quarnelvault/api/version_manifest.json";
// The lines that open and close the check's log; end is also waited for as the sign a check
// finished.
const QString begin = QStringLiteral("--- INICIO COMPROBACIÓN DE ACTUALIZACIÓN ---");
const QString end = QStringLiteral("--- FIN COMPROBACIÓN DE ACTUALIZACIÓN ---");
// Prefix of the line logged when the check throws; rows append "*" so only this prefix is fixed
// and the exception text follows.
const QString fatal = QStringLiteral("[ERROR FATAL] Ocurrió una excepción durante la comprobación: ");

// Receives what would have been handed to the browser.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    // Every URL handed to open, in order; cleared in init before each row.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls the handler by the slot name "open", so this must stay a slot taking
    // a QUrl.
    void open(const QUrl &url) { opened << url; }
};

// The lines of the check up to "Paso 2" (fixed for a local version and an
// endpoint).
QStringList openingLines(const QString &localVersion, const QUrl &manifest)
{
    // Five fixed lines: the local version, the platform linux, and the resolved manifest URL.
    return {begin,
            QStringLiteral("[DEBUG] Paso 1: Información Local Obtenida"),
            QStringLiteral("[DEBUG]   - Versión Local: ") + localVersion,
            QStringLiteral("[DEBUG]   - Plataforma: linux"),
            QStringLiteral("[DEBUG] Paso 2: Descargando manifiesto desde ") + manifest.toString()};
}

} // namespace

class TestUpdateService : public QObject
{
    Q_OBJECT

private:
    UrlRecorder m_urls;

private slots:
    void initTestCase()
    {
        // Every scheme a manifest could name: nothing leaves the test.
        for (const char *scheme : {"http", "https", "file", "javascript", "ftp", "mailto"})
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &m_urls, "open");
    }
    void init() { m_urls.opened.clear(); }
    void cleanup() { setSyncBaseUrlForTests(QUrl()); }

    void versionComparison_data();
    void versionComparison();
    void checkWritesEachStep_data();
    void checkWritesEachStep();
    void serverDownIsNoUpdate();
    void onlyWebAddressesAreOpened_data();
    void onlyWebAddressesAreOpened();
    void homeBannerOffersTheDownload_data();
    void homeBannerOffersTheDownload();
    void lateResultOnAClosedHomeShowsNothing();
};

void TestUpdateService::versionComparison_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // A string column so one row can also expect _isVersionGreater to throw AppError.
    QTest::addColumn<QString>("expected"); // "true", "false" or "error"
    // Pieces compare as numbers: 10 > 9 in the second piece, so 1.10.0 is greater although it
    // sorts lower as text.
    QTest::newRow("as numbers, not text") << "1.10.0" << "1.9.9" << "true";
    QTest::newRow("older minor") << "1.9.9" << "1.10.0" << "false";
    QTest::newRow("equal") << "1.2.0" << "1.2.0" << "false";
    // With equal leading pieces the longer version is greater, even when its extra piece is 0.
    QTest::newRow("longer with equal prefix") << "1.2.0" << "1.2" << "true";
    QTest::newRow("shorter with equal prefix") << "1.2" << "1.2.5" << "false";
    QTest::newRow("major decides") << "2" << "1.99.99" << "true";
    // 01 and 1 are the same number, so neither version is greater.
    QTest::newRow("leading zero is the same number") << "01.2" << "1.2" << "false";
    // A piece that is not a whole number, or an empty piece between dots, throws; the second
    // version is checked as well as the first.
    QTest::newRow("pre-release piece") << "1.2.0-beta" << "1.2.0" << "error";
    QTest::newRow("empty piece") << "1..2" << "1.2" << "error";
    QTest::newRow("local version not a number") << "1.3.0" << "dev" << "error";
}

void TestUpdateService::versionComparison()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    QString outcome;
    // Only AppError counts as the expected error; any other exception escapes and fails the row.
    try {
        outcome = UpdateService::_isVersionGreater(first, second) ? QStringLiteral("true") : QStringLiteral("false");
    } catch (const AppError &) {
        outcome = QStringLiteral("error");
    }
    QCOMPARE(outcome, expected);
}

void TestUpdateService::checkWritesEachStep_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QStringList>("afterDownload"); // the lines after "Paso 2" (the closing line excluded)
    QTest::addColumn<QString>("version");           // empty: no update
    QTest::addColumn<QString>("downloadUrl");

    const QString paso3 = QStringLiteral("[DEBUG] Paso 3: Manifiesto descargado con éxito.");
    // The platform entry as the check logs it: members in manifest order inside braces, a null
    // download_url written as null.
    const auto found = [](const QString &entry) {
        return QStringLiteral("[DEBUG] Paso 4: Información remota para \"linux\" encontrada: ") + entry;
    };
    // Steps 5 and 6 for a remote version compared against the local 1.2.0 given to the service.
    const auto compared = [](const QString &remote, bool newer) {
        return QStringList{QStringLiteral("[DEBUG] Paso 5: Versión Remota extraída: ") + remote,
                           QStringLiteral("[DEBUG] Paso 6: Comparando versiones..."),
                           QStringLiteral("[DEBUG]   - ¿Es \"%1\" (remota) > \"1.2.0\" (local)?  => %2")
                               .arg(remote, newer ? QStringLiteral("true") : QStringLiteral("false"))};
    };
    const QString noPlatform =
        QStringLiteral("[ERROR] No se encontró información para la plataforma \"linux\" en el manifiesto.");

    // The windows entry is ignored; only linux is read.
    QTest::newRow("newer, with address")
        << 200
        << QByteArray(R"({"platforms":{"windows":{"version":"9.9.9"},)"
                      R"("linux":{"version":"1.3.0","download_url":"https://example.org/q-1.3.0.deb"}}})")
        << (QStringList{paso3, found("{version: 1.3.0, download_url: https://example.org/q-1.3.0.deb}")}
            + compared("1.3.0", true) + QStringList{"[RESULTADO] ¡Actualización disponible!"})
        << "1.3.0" << "https://example.org/q-1.3.0.deb";
    QTest::newRow("newer, no address")
        << 200 << QByteArray(R"({"platforms":{"linux":{"version":"1.2.0.1","download_url":null}}})")
        << (QStringList{paso3, found("{version: 1.2.0.1, download_url: null}")} + compared("1.2.0.1", true)
            + QStringList{"[RESULTADO] ¡Actualización disponible!"})
        << "1.2.0.1" << "";
    QTest::newRow("same version")
        << 200 << QByteArray(R"({"platforms":{"linux":{"version":"1.2.0"}}})")
        << (QStringList{paso3, found("{version: 1.2.0}")} + compared("1.2.0", false)
            + QStringList{"[RESULTADO] La aplicación ya está actualizada."})
        << "" << "";
    // A non-200 status ends after step 2 with the code, before the body is read, so there is no
    // step 3 line.
    QTest::newRow("404") << 404 << QByteArray(R"({"error":{"code":1001}})")
                         << QStringList{"[ERROR] El servidor respondió con el código: 404"} << "" << "";
    QTest::newRow("no entry for linux") << 200 << QByteArray(R"({"platforms":{"windows":{"version":"2.0"}}})")
                                        << QStringList{paso3, noPlatform} << "" << "";
    // A null linux entry is reported the same as a missing one.
    QTest::newRow("linux entry null") << 200 << QByteArray(R"({"platforms":{"linux":null}})")
                                      << QStringList{paso3, noPlatform} << "" << "";
    // The version is logged at step 5 and the comparison then throws, ending in the fatal line.
    QTest::newRow("pre-release version")
        << 200 << QByteArray(R"({"platforms":{"linux":{"version":"1.2.0-beta"}}})")
        << QStringList{paso3, found("{version: 1.2.0-beta}"),
                       QStringLiteral("[DEBUG] Paso 5: Versión Remota extraída: 1.2.0-beta"), fatal + "*"}
        << "" << "";
    // Bodies that are not JSON, or where platforms or version has the wrong type, also end in the
    // fatal line right after step 3 or the entry line.
    QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>") << QStringList{paso3, fatal + "*"}
                              << "" << "";
    QTest::newRow("platforms not an object") << 200 << QByteArray(R"({"platforms":["linux"]})")
                                             << QStringList{paso3, fatal + "*"} << "" << "";
    QTest::newRow("version not text") << 200 << QByteArray(R"({"platforms":{"linux":{"version":2}}})")
                                      << QStringList{paso3, found("{version: 2}"), fatal + "*"} << "" << "";
}

void TestUpdateService::checkWritesEachStep()
{
    QFETCH(int, status);
    QFETCH(QByteArray, manifest);
    QFETCH(QStringList, afterDownload);
    QFETCH(QString, version);
    QFETCH(QString, downloadUrl);
    HttpEndpoint endpoint;
    endpoint.setReplyFor(manifestPath, status, "application/json", manifest);
    // The local version comes from the constructor here, not from the application.
    UpdateService service(endpoint.baseUrl(), QStringLiteral("1.2.0"));

    DiagnosticCapture log;
    std::optional<UpdateInfo> info;
    // failureOf yields an empty string when the check does not fail and stores its result in info;
    // the failing rows too must end with a result.
    QCOMPARE(failureOf(service.checkForUpdate(), &info), QString()); // never fails
    QStringList lines = log.lines();

    // Exactly one GET to the manifest path per check, with no retry.
    QCOMPARE(endpoint.requestsTo(manifestPath).size(), 1);
    QCOMPARE(endpoint.requestsTo(manifestPath).first().method, QByteArray("GET"));
    const QStringList expected =
        openingLines(QStringLiteral("1.2.0"), endpoint.baseUrl().resolved(QUrl(manifestPath))) + afterDownload
        + QStringList{end};
    // Equal counts first, so an extra or missing line fails before the line-by-line comparison.
    QCOMPARE(lines.size(), expected.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (expected.at(i).endsWith(QLatin1Char('*')))
            QVERIFY2(lines.at(i).startsWith(expected.at(i).chopped(1)) && lines.at(i).size() > fatal.size(),
                     qPrintable(lines.at(i)));
        else
            QCOMPARE(lines.at(i), expected.at(i));
    }
    // No update gives an empty version and no download address.
    QCOMPARE(info->available, !version.isEmpty());
    QCOMPARE(info->version, version);
    QCOMPARE(info->downloadUrl.value_or(QString()), downloadUrl);
    QCOMPARE(info->downloadUrl.has_value(), !downloadUrl.isEmpty());
}

void TestUpdateService::serverDownIsNoUpdate()
{
    // Takes a free port and closes it again, so the connection is refused.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    UpdateService service(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), QStringLiteral("1.2.0"));
    DiagnosticCapture log;
    std::optional<UpdateInfo> info;
    QCOMPARE(failureOf(service.checkForUpdate(), &info), QString());
    QVERIFY(!info->available);
    const QStringList lines = log.lines();
    // Seven lines: the five opening lines, the fatal line with the refusal, and end.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.at(5), fatal + QStringLiteral("Connection refused"));
    QCOMPARE(lines.last(), end);
}

void TestUpdateService::onlyWebAddressesAreOpened_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://example.org/q.deb" << true;
    QTest::newRow("http") << "http://example.org/q.deb" << true;
    // The scheme is matched regardless of case.
    QTest::newRow("scheme in capitals") << "HTTPS://example.org/q.deb" << true;
    QTest::newRow("file") << "file:///usr/bin/xterm" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("ftp") << "ftp://example.org/q.deb" << false;
    QTest::newRow("mailto") << "mailto:someone@example.org" << false;
    // An https address with no host is refused like a non-web scheme.
    QTest::newRow("https without host") << "https:///etc/passwd" << false;
    QTest::newRow("a local path") << "/usr/bin/xterm" << false;
}

void TestUpdateService::onlyWebAddressesAreOpened()
{
    QFETCH(QString, address);
    QFETCH(bool, opened);
    DiagnosticCapture log;
    UpdateService service;
    std::optional<bool> handed;
    QCOMPARE(failureOf(service.launchUpdateUrl(address), &handed), QString());
    // handed tells whether the address went to the handler; a refused one writes exactly one error
    // line naming it, an opened one writes nothing.
    QCOMPARE(*handed, opened);
    QCOMPARE(m_urls.opened.size(), opened ? 1 : 0);
    if (opened) {
        QCOMPARE(m_urls.opened.first(), QUrl(address));
        QVERIFY(log.lines().isEmpty());
    } else {
        QCOMPARE(log.lines(),
                 QStringList{QStringLiteral("[ERROR] Dirección de descarga rechazada (solo se abren direcciones "
                                            "http y https): ") + address});
    }
}

void TestUpdateService::homeBannerOffersTheDownload_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("text");      // empty: no banner
    QTest::addColumn<QString>("opens");     // what the update button hands to the browser
    QTest::newRow("newer") << QByteArray(R"({"platforms":{"linux":{"version":"1.3.0","download_url":"https://example.org/d"}}})")
                           << "New version 1.3.0 available! Updating is recommended."
                           << "https://example.org/d";
    QTest::newRow("newer, no address") << QByteArray(R"({"platforms":{"linux":{"version":"1.3.0"}}})")
                                       << "New version 1.3.0 available! Updating is recommended." << "";
    // An address that is not a web page still shows the banner; only the button declines to open
    // it.
    QTest::newRow("newer, address not a web page")
        << QByteArray(R"({"platforms":{"linux":{"version":"1.3.0","download_url":"file:///usr/bin/xterm"}}})")
        << "New version 1.3.0 available! Updating is recommended." << "";
    QTest::newRow("same") << QByteArray(R"({"platforms":{"linux":{"version":"1.2.0"}}})") << "" << "";
}

void TestUpdateService::homeBannerOffersTheDownload()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, text);
    QFETCH(QString, opens);
    // A fresh database, so HomeFixture opens a new home screen.
    await(db().closeAndDeleteDatabase());
    HttpEndpoint endpoint;
    endpoint.setReplyFor(manifestPath, 200, "application/json", manifest);
    setSyncBaseUrlForTests(endpoint.baseUrl());
    // The home screen's check takes its local version from the application, so 1.2.0 here makes
    // 1.3.0 newer and the "same" row no update.
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));

    DiagnosticCapture log;
    HomeFixture f;
    QVERIFY(f.waitLoaded());
    // Waits until the home screen's check has requested the manifest.
    QVERIFY(QTest::qWaitFor([&] { return !endpoint.requestsTo(manifestPath).isEmpty(); }, 10'000));
    if (text.isEmpty()) {
        // The check's last line: the home screen takes its result in the
        // same turn, so a banner would be up by now.
        QVERIFY(QTest::qWaitFor([&] { return log.lines().contains(end); }, 10'000));
        QVERIFY(!f.home->hasUpdate());
        return;
    }
    QVERIFY(QTest::qWaitFor([&] { return f.home->hasUpdate(); }, 10'000));
    QCOMPARE(f.home->updateText(), text);

    f.home->openUpdate(); // the update button: checked and handed to the URL handler at once
    // With no address, or one that is not http or https, nothing reaches the recorder.
    QCOMPARE(m_urls.opened, opens.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opens)});
    QVERIFY(f.home->hasUpdate()); // the banner stays

    f.home->dismissUpdate(); // the later button
    QVERIFY(!f.home->hasUpdate());
    QVERIFY(f.home->updateText().isEmpty());
}

void TestUpdateService::lateResultOnAClosedHomeShowsNothing()
{
    await(db().closeAndDeleteDatabase());
    HttpEndpoint endpoint;
    endpoint.setReplyFor(manifestPath, 200, "application/json",
                         R"({"platforms":{"linux":{"version":"9.0.0","download_url":"https://example.org/d"}}})");
    // Held so the fixture can be destroyed while the request waits.
    endpoint.hold();
    setSyncBaseUrlForTests(endpoint.baseUrl());
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.0"));

    DiagnosticCapture log;
    auto f = std::make_unique<HomeFixture>();
    QVERIFY(QTest::qWaitFor([&] { return !endpoint.requestsTo(manifestPath).isEmpty(); }, 10'000));
    f.reset(); // the home screen goes while the manifest is on its way
    endpoint.release();
    // The check still runs to its end after the home screen is gone and logs the update as
    // available.
    QVERIFY(QTest::qWaitFor([&] { return log.lines().contains(end); }, 10'000));
    QVERIFY(log.lines().contains(QStringLiteral("[RESULTADO] ¡Actualización disponible!")));
}

QTEST_MAIN(TestUpdateService)
#include "tst_update_service.moc"
