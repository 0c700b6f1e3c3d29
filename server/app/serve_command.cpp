/*
 * Parses the serve options, refuses inconsistent or unsafe combinations, then opens the key and
 * database and runs the HTTP service until it stops. Errors found in the options, the storage
 * setup or the certificate return 2; failures from loading the key onwards return 1. The stop
 * signals are blocked before any other thread exists, and a dedicated thread waits for them and
 * calls stop() while the main thread stays in run(). Once bound, the announced origin and pin are
 * saved for the admin commands and a JSON "listening" line goes to stdout; a "stopped" line
 * follows when run() returns.
 */
#include "app/serve_command.h"

#include "app/command_line.h"
#include "http/forwarded_client.h"
#include "app/public_address.h"
#include "http/http_service.h"
#include "security/server_key.h"
#include "storage/database.h"
#include "storage/schema.h"

#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>

#include <arpa/inet.h>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace {

// Only the literal "localhost" counts among host names; any other name, and any text that is not
// an address, is treated as not loopback, so plain HTTP on it is refused below.
bool isLoopback(const std::string &address)
{
    if (address == "localhost")
        return true;
    // Canonical first, so the short forms ("127.1") count as what they are.
    const std::string canonical = canonicalAddress(address);
    in_addr v4{};
    if (inet_pton(AF_INET, canonical.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    // Mapped IPv4 forms were turned into IPv4 above, so only "::1" is left as IPv6 loopback.
    return inet_pton(AF_INET6, canonical.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

void printError(const QString &text)
{
    std::fprintf(stderr, "quarnel-sync-server: %s\n", qPrintable(text));
}

} // namespace

int runServeCommand(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "quarnel-sync-server serve [options]\n"
        "Runs the sync service. Without options: SQLite in the data directory, plain HTTP on 127.0.0.1:8443.\n"
        "Give --tls-cert and --tls-key to serve HTTPS; plain HTTP on an address other than loopback needs "
        "--behind-proxy (a TLS-terminating reverse proxy in front)."));
    parser.addOptions({
        {QStringLiteral("listen"), QStringLiteral("Address to listen on (default 127.0.0.1)."),
         QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("port"), QStringLiteral("Port (default 8443; 0 picks a free one, printed at start)."),
         QStringLiteral("PORT"), QStringLiteral("8443")},
        {QStringLiteral("tls-cert"), QStringLiteral("PEM certificate chain for HTTPS."), QStringLiteral("FILE")},
        {QStringLiteral("tls-key"), QStringLiteral("PEM private key for HTTPS."), QStringLiteral("FILE")},
        {QStringLiteral("behind-proxy"),
         QStringLiteral("Plain HTTP behind a TLS-terminating proxy: allowed on any address. Name the proxy with "
                        "--trusted-proxy, or every client counts as the proxy's address.")},
        {QStringLiteral("trusted-proxy"),
         QStringLiteral("Address of a proxy whose X-Forwarded-For header names the client (repeatable). Every "
                        "other sender's X-Forwarded-For is ignored."),
         QStringLiteral("ADDRESS")},
        {QStringLiteral("max-connections-per-address"),
         QStringLiteral("Open connections one client address may hold (default 64; trusted proxies are not "
                        "limited)."),
         QStringLiteral("N"), QStringLiteral("64")},
        {QStringLiteral("manifest"), QStringLiteral("Version manifest JSON file to serve."), QStringLiteral("FILE")},
        {QStringLiteral("public-url"),
         QStringLiteral("The address vaults reach this service at (https://HOST:PORT), as the sync links that "
                        "`account create` and `account rotate-token` print name it. Default: the listening address "
                        "and port."),
         QStringLiteral("URL")},
        {QStringLiteral("workers"), QStringLiteral("Worker threads (default 8)."), QStringLiteral("N"),
         QStringLiteral("8")},
        {QStringLiteral("max-body"), QStringLiteral("Largest request body in bytes (default 8388608)."),
         QStringLiteral("BYTES"), QStringLiteral("8388608")},
        {QStringLiteral("read-timeout"),
         QStringLiteral("Seconds a whole request (TLS handshake, headers and body) and a whole reply may take "
                        "(default 10)."),
         QStringLiteral("SECONDS"), QStringLiteral("10")},
        {QStringLiteral("keep-alive"), QStringLiteral("Seconds an idle connection stays open (default 5)."),
         QStringLiteral("SECONDS"), QStringLiteral("5")},
        {QStringLiteral("auth-failure-limit"),
         QStringLiteral("Failed authentications per address and minute before it is slowed down (default 10)."),
         QStringLiteral("N"), QStringLiteral("10")},
        {QStringLiteral("timestamp-window"),
         QStringLiteral("Seconds a signed request's timestamp may lie from this server's clock (default 300)."),
         QStringLiteral("SECONDS"), QStringLiteral("300")},
    });
    addStorageOptions(parser);
    // A non-negative result is returned as the process exit code; only a negative one lets serve
    // go on.
    const int parsed = parseOrExplain(parser, arguments, QStringLiteral("serve"));
    if (parsed >= 0)
        return parsed;
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("serve takes no arguments besides options"));
        return 2;
    }

    ServeOptions options;
    bool ok = true;
    // ok reports on one option at a time while all collects them, so every positive option is
    // parsed even after one fails and the command returns 2 once at the end.
    bool all = true;
    options.address = parser.value(QStringLiteral("listen")).toStdString();
    const int port = parser.value(QStringLiteral("port")).toInt(&ok);
    // toInt fails on text that is not a number; 0 is allowed, and the port chosen at bind is the
    // one used from then on.
    if (!ok || port < 0 || port > 65535) {
        printError(QStringLiteral("--port takes a number from 0 to 65535"));
        return 2;
    }
    options.port = port;
    options.tlsCert = parser.value(QStringLiteral("tls-cert")).toStdString();
    options.tlsKey = parser.value(QStringLiteral("tls-key")).toStdString();
    options.behindProxy = parser.isSet(QStringLiteral("behind-proxy"));
    for (const QString &proxy : parser.values(QStringLiteral("trusted-proxy"))) {
        // Stored canonical so entries compare equal to the canonical addresses forwardedClient
        // derives from X-Forwarded-For; a host name canonicalises to empty and is refused.
        const std::string canonical = canonicalAddress(proxy.toStdString());
        if (canonical.empty()) {
            printError(QStringLiteral("--trusted-proxy takes an IP address, not %1").arg(proxy));
            return 2;
        }
        options.trustedProxies.push_back(canonical);
    }
    options.manifestPath = parser.value(QStringLiteral("manifest"));
    options.workers = int(positiveOption(parser, QStringLiteral("workers"), &ok));
    all = all && ok;
    options.maxBodyBytes = std::size_t(positiveOption(parser, QStringLiteral("max-body"), &ok));
    all = all && ok;
    options.readTimeoutSeconds = int(positiveOption(parser, QStringLiteral("read-timeout"), &ok));
    all = all && ok;
    // One option sets both limits, since its help text covers the request and the reply.
    options.writeTimeoutSeconds = options.readTimeoutSeconds;
    options.keepAliveSeconds = int(positiveOption(parser, QStringLiteral("keep-alive"), &ok));
    all = all && ok;
    options.maxConnectionsPerAddress =
        int(positiveOption(parser, QStringLiteral("max-connections-per-address"), &ok));
    all = all && ok;
    options.authFailureLimit = int(positiveOption(parser, QStringLiteral("auth-failure-limit"), &ok));
    all = all && ok;
    options.timestampWindowSeconds = int(positiveOption(parser, QStringLiteral("timestamp-window"), &ok));
    all = all && ok;
    if (!all)
        return 2;
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        printError(QStringLiteral("--tls-cert and --tls-key go together"));
        return 2;
    }
    // Without TLS, an address other than loopback is accepted only with --behind-proxy.
    if (!options.tls() && !options.behindProxy && !isLoopback(options.address)) {
        printError(QStringLiteral("refusing plain HTTP on %1: give --tls-cert and --tls-key, or --behind-proxy when "
                                  "a TLS-terminating proxy forwards to this address")
                       .arg(QString::fromStdString(options.address)));
        return 2;
    }

    QString error;
    const auto setup = storageSetup(parser, &error);
    if (!setup) {
        printError(error);
        return 2;
    }
    std::optional<QString> publicUrl;
    // Checked before anything is opened, so a bad value fails as a usage error; the stored form
    // has no trailing "/".
    if (parser.isSet(QStringLiteral("public-url"))) {
        publicUrl = publicOrigin(parser.value(QStringLiteral("public-url")));
        if (!publicUrl) {
            printError(QStringLiteral("--public-url takes an address such as https://vault.example.org:8443"));
            return 2;
        }
    }
    // The pin of the certificate this process serves; behind a
    // TLS-terminating proxy the vaults check the proxy's certificate against
    // their system's store instead.
    QString pin;
    // An unreadable file or one holding no certificate ends serve with 2 before the key and
    // database are opened.
    if (options.tls()) {
        const auto certificatePin = certificatePinOfPem(QString::fromStdString(options.tlsCert), &error);
        if (!certificatePin) {
            printError(error);
            return 2;
        }
        pin = *certificatePin;
    }

    // Signals are taken by one thread that asks the server to stop; every
    // other thread (the workers included) inherits the blocked mask.
    sigset_t stopSignals;
    // The mask is set here before the service or the stopper thread exists, because new threads
    // inherit it; a thread with SIGTERM unblocked could take the signal and end the process by its
    // default action instead of it reaching sigwait.
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, a write to a connection the peer has closed fails with an error
    // instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        const ServerKey key = ServerKey::loadOrCreate(setup->keyFile);
        Database db(setup->db);
        migrateSchema(db);
        HttpService service(options, db, key, stdout);
        std::string bindError;
        // Bound before the address is saved, so a port of 0 is announced as the port actually
        // assigned.
        const int boundPort = service.bind(&bindError);
        if (boundPort < 0) {
            printError(QString::fromStdString(bindError));
            return 1;
        }
        const PublicAddress announced{publicUrl.value_or(listeningOrigin(options.tls(), options.address, boundPort)), pin};
        // Saved before the listening line is printed, so once that line appears the admin commands
        // can already read the address.
        if (!savePublicAddress(setup->dataDir, announced, &error)) {
            printError(error);
            return 1;
        }
        // Captures by reference; it is joined below before service and stopSignals leave scope.
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            service.stop();
        });
        const QJsonObject started{
            {QStringLiteral("event"), QStringLiteral("listening")},
            {QStringLiteral("version"), QStringLiteral(QUARNEL_SERVER_VERSION)},
            {QStringLiteral("address"), QString::fromStdString(options.address)},
            {QStringLiteral("port"), boundPort},
            {QStringLiteral("scheme"), options.tls() ? QStringLiteral("https") : QStringLiteral("http")},
            {QStringLiteral("public_url"), announced.origin},
            {QStringLiteral("backend"),
             setup->db.backend == Backend::Sqlite ? QStringLiteral("sqlite") : QStringLiteral("postgresql")},
            {QStringLiteral("database"), setup->db.describe()},
            {QStringLiteral("schema"), currentSchemaVersion()},
        };
        // One compact JSON line, flushed at once so a process reading stdout through a pipe sees
        // it without waiting for the buffer to fill.
        std::printf("%s\n", QJsonDocument(started).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        service.run();
        // SIGTERM is blocked in the stopper too, so it stays pending until its sigwait takes it,
        // which lets the join below finish.
        pthread_kill(stopper.native_handle(), SIGTERM); // wakes it when run() ended on its own
        stopper.join();
        std::printf("{\"event\":\"stopped\"}\n");
        std::fflush(stdout);
        return 0;
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
}
