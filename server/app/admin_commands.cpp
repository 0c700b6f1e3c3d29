#include "app/admin_commands.h"

#include "app/command_line.h"
#include "log/log_text.h"
#include "security/server_key.h"
#include "storage/account_store.h"
#include "storage/database.h"
#include "storage/schema.h"

#include <QCommandLineParser>

#include <cstdio>
#include <functional>

namespace {

// Messages quote names from the command line and texts from the database.
void printError(const QString &text)
{
    std::fprintf(stderr, "quarnel-sync-server: %s\n", logText(text.toStdString()).c_str());
}

// Parses the common options and one subcommand's positional arguments,
// opens the database (migrating it) and hands it to `work`.
int withStore(const QStringList &arguments, const QString &usage, const QStringList &positionals,
              const std::function<int(AccountStore &, const StorageSetup &, const QStringList &)> &work)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(usage);
    for (const QString &name : positionals)
        parser.addPositionalArgument(name, name);
    addStorageOptions(parser);
    const int parsed = parseOrExplain(parser, arguments);
    if (parsed >= 0)
        return parsed;
    const QStringList args = parser.positionalArguments();
    if (args.size() != positionals.size()) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    QString error;
    const auto setup = storageSetup(parser, &error);
    if (!setup) {
        printError(error);
        return 2;
    }
    try {
        Database db(setup->db);
        migrateSchema(db);
        AccountStore store(db);
        return work(store, *setup, args);
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
}

QStringList tail(const QStringList &arguments)
{
    QStringList rest = arguments;
    rest.removeAt(1); // the subcommand word after the program name
    return rest;
}

} // namespace

int runAccountCommand(const QStringList &arguments)
{
    const QString action = arguments.value(1);
    const QStringList rest = tail(arguments);
    if (action == QLatin1String("create")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server account create NAME\n"
                                        "Creates an account and prints its API token once."),
                         {QStringLiteral("NAME")}, [](AccountStore &store, const StorageSetup &setup, const QStringList &args) {
                             if (const auto problem = accountNameProblem(args.at(0))) {
                                 printError(*problem);
                                 return 2;
                             }
                             const ServerKey key = ServerKey::loadOrCreate(setup.keyFile);
                             const std::string token = newApiToken();
                             if (!store.create(args.at(0), key.tokenDigest(token))) {
                                 printError(QStringLiteral("an account named %1 exists already").arg(args.at(0)));
                                 return 1;
                             }
                             std::printf("%s\n", token.c_str());
                             std::fprintf(stderr, "Account %s created. The token above is shown only now: "
                                                  "enter it in the vault's settings.\n",
                                          qPrintable(args.at(0)));
                             return 0;
                         });
    }
    if (action == QLatin1String("list")) {
        return withStore(rest, QStringLiteral("quarnel-sync-server account list\nLists the accounts."), {},
                         [](AccountStore &store, const StorageSetup &, const QStringList &) {
                             std::printf("%-24s %-28s %-8s %s\n", "ACCOUNT", "CREATED", "DEVICES", "VAULT");
                             for (const AccountSummary &a : store.list())
                                 std::printf("%-24s %-28s %-8d %s\n", qPrintable(a.name), qPrintable(a.createdAt),
                                             a.devices, a.vaultSet ? "yes" : "no");
                             return 0;
                         });
    }
    if (action == QLatin1String("rotate-token")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server account rotate-token NAME\n"
                                        "Replaces the account's API token and prints the new one once; the old "
                                        "token stops working at once."),
                         {QStringLiteral("NAME")}, [](AccountStore &store, const StorageSetup &setup, const QStringList &args) {
                             const ServerKey key = ServerKey::loadOrCreate(setup.keyFile);
                             const std::string token = newApiToken();
                             if (!store.rotateToken(args.at(0), key.tokenDigest(token))) {
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             }
                             std::printf("%s\n", token.c_str());
                             return 0;
                         });
    }
    if (action == QLatin1String("delete")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server account delete NAME\n"
                                        "Deletes the account with its devices and all its stored records."),
                         {QStringLiteral("NAME")}, [](AccountStore &store, const StorageSetup &, const QStringList &args) {
                             if (!store.remove(args.at(0))) {
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             }
                             return 0;
                         });
    }
    std::fputs("Usage: quarnel-sync-server account create|list|rotate-token|delete ... [--help]\n",
               action == QLatin1String("--help") ? stdout : stderr);
    return action == QLatin1String("--help") ? 0 : 2;
}

int runDeviceCommand(const QStringList &arguments)
{
    const QString action = arguments.value(1);
    const QStringList rest = tail(arguments);
    if (action == QLatin1String("list")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server device list ACCOUNT\nLists the account's devices."),
                         {QStringLiteral("ACCOUNT")}, [](AccountStore &store, const StorageSetup &, const QStringList &args) {
                             const auto devices = store.devices(args.at(0));
                             if (!devices) {
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             }
                             std::printf("%-46s %-10s %-28s %-28s %s\n", "DEVICE_ID", "STATE", "REGISTERED",
                                         "LAST_SEEN", "NAME");
                             for (const DeviceSummary &d : *devices)
                                 std::printf("%-46s %-10s %-28s %-28s %s\n", qPrintable(d.deviceId),
                                             d.revokedAt.isEmpty() ? "active" : "revoked", qPrintable(d.registeredAt),
                                             qPrintable(d.lastSeenAt), qPrintable(d.name));
                             return 0;
                         });
    }
    if (action == QLatin1String("revoke")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server device revoke ACCOUNT DEVICE_ID\n"
                                        "Revokes a device: its next request is told so and it wipes its local "
                                        "vault. A revoked device cannot register again."),
                         {QStringLiteral("ACCOUNT"), QStringLiteral("DEVICE_ID")},
                         [](AccountStore &store, const StorageSetup &, const QStringList &args) {
                             switch (store.revoke(args.at(0), args.at(1))) {
                             case RevokeResult::Revoked:
                                 return 0;
                             case RevokeResult::AlreadyRevoked:
                                 std::fprintf(stderr, "The device was revoked already.\n");
                                 return 0;
                             case RevokeResult::NoSuchAccount:
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             case RevokeResult::NoSuchDevice:
                                 printError(QStringLiteral("the account has no device %1").arg(args.at(1)));
                                 return 1;
                             }
                             return 1;
                         });
    }
    std::fputs("Usage: quarnel-sync-server device list|revoke ... [--help]\n",
               action == QLatin1String("--help") ? stdout : stderr);
    return action == QLatin1String("--help") ? 0 : 2;
}
