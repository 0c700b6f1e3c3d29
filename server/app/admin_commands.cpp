/*
 * Administers accounts and devices from the command line, outside the running service. Each action
 * hands withStore a usage text, its positional names and a lambda. withStore parses the shared
 * storage options, checks the positional count, opens and migrates the database, and then runs the
 * lambda with an AccountStore. Exit codes follow one pattern: 0 on success or --help, 1 when the
 * store refuses the action or throws, and 2 on wrong usage. New tokens reach the store only as a
 * digest under the server key, so the plain token appears once, in this command's output.
 */
#include "app/admin_commands.h"

#include "app/command_line.h"
#include "log/log_text.h"
#include "app/public_address.h"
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
    // Errors go to stderr under the program name, so stdout carries only the token, the link and
    // the tables.
    std::fprintf(stderr, "quarnel-sync-server: %s\n", logText(text.toStdString()).c_str());
}

// The token on its own line, then the sync link that carries it with the
// service's address and certificate pin, when serve has announced them.
void printTokenAndLink(const StorageSetup &setup, const std::string &token)
{
    // Only the token and link reach stdout; the hint below goes to stderr, so redirecting stdout
    // captures just the values to keep.
    std::printf("%s\n", token.c_str());
    // The address is read from the data directory; when none is saved, only the token is printed.
    if (const auto address = loadPublicAddress(setup.dataDir))
        std::printf("%s\n", qPrintable(address->syncLink(token)));
    else
        std::fprintf(stderr, "No sync link yet: start `quarnel-sync-server serve` once with this data directory "
                             "(and --public-url) so its address and certificate are known.\n");
}

// Parses the common options and one subcommand's positional arguments,
// opens the database (migrating it) and hands it to `work`.
int withStore(const QStringList &arguments, const QString &usage, const QStringList &positionals,
              const std::function<int(AccountStore &, const StorageSetup &, const QStringList &)> &work)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(usage);
    // Each positional name serves as both its name and its help text.
    for (const QString &name : positionals)
        parser.addPositionalArgument(name, name);
    addStorageOptions(parser);
    // parseOrExplain returns 0 after printing help and 2 after a parse error, and either value
    // ends the command with that code; -1 means go on.
    const int parsed = parseOrExplain(parser, arguments);
    if (parsed >= 0)
        return parsed;
    const QStringList args = parser.positionalArguments();
    // The count must match exactly: `account create` with no NAME gives 0 against 1, and `account
    // list extra` gives 1 against 0. Both print the help to stderr and exit 2.
    if (args.size() != positionals.size()) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    QString error;
    // Storage is resolved only after the arguments check out, so a usage error never creates the
    // data directory.
    const auto setup = storageSetup(parser, &error);
    if (!setup) {
        printError(error);
        return 2;
    }
    // Opening the database, migrating it and running the command's own work share one handler: any
    // std::exception among them prints its message and exits 1.
    try {
        Database db(setup->db);
        // Every admin command migrates the schema before the store is built on the database.
        migrateSchema(db);
        AccountStore store(db);
        return work(store, *setup, args);
    } catch (const std::exception &e) {
        printError(QString::fromUtf8(e.what()));
        return 1;
    }
}

// Empty fields print as a dash, so each row keeps the same number of whitespace-separated columns
// ahead of the free-text name.
QString orDash(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// main has already dropped the top-level word, so `prog create NAME` becomes `prog NAME`, the
// shape the parser expects: the program name, then the positionals.
QStringList tail(const QStringList &arguments)
{
    QStringList rest = arguments;
    rest.removeAt(1); // the subcommand word after the program name
    return rest;
}

} // namespace

int runAccountCommand(const QStringList &arguments)
{
    // value(1) yields an empty string when no action is given; that matches no branch and ends at
    // the usage message with exit 2.
    const QString action = arguments.value(1);
    const QStringList rest = tail(arguments);
    if (action == QLatin1String("create")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server account create NAME\n"
                                        "Creates an account and prints its API token once."),
                         {QStringLiteral("NAME")}, [](AccountStore &store, const StorageSetup &setup, const QStringList &args) {
                             // The name is checked before the key is loaded and a token is made,
                             // so a rejected name leaves no account behind.
                             if (const auto problem = accountNameProblem(args.at(0))) {
                                 printError(*problem);
                                 return 2;
                             }
                             const ServerKey key = ServerKey::loadOrCreate(setup.keyFile);
                             // The store receives only tokenDigest(token); the plain token lives
                             // just long enough to be printed.
                             const std::string token = newApiToken();
                             // A false result from create is reported as a duplicate name.
                             if (!store.create(args.at(0), key.tokenDigest(token))) {
                                 printError(QStringLiteral("an account named %1 exists already").arg(args.at(0)));
                                 return 1;
                             }
                             printTokenAndLink(setup, token);
                             std::fprintf(stderr, "Account %s created. The token and sync link above are shown only "
                                                  "now: paste the link in the vault's settings, or in Restore on "
                                                  "another machine.\n",
                                          qPrintable(args.at(0)));
                             return 0;
                         });
    }
    if (action == QLatin1String("list")) {
        return withStore(rest, QStringLiteral("quarnel-sync-server account list\nLists the accounts."), {},
                         [](AccountStore &store, const StorageSetup &, const QStringList &) {
                             // The header uses the same widths as the rows so the columns line up;
                             // DEVICES is a count, printed with %-8d.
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
                             // This follows the same token path as create but skips the name
                             // check: a false result from rotateToken means no account has that
                             // name.
                             const ServerKey key = ServerKey::loadOrCreate(setup.keyFile);
                             const std::string token = newApiToken();
                             if (!store.rotateToken(args.at(0), key.tokenDigest(token))) {
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             }
                             printTokenAndLink(setup, token);
                             return 0;
                         });
    }
    if (action == QLatin1String("delete")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server account delete NAME\n"
                                        "Deletes the account with its devices and all its stored records."),
                         {QStringLiteral("NAME")}, [](AccountStore &store, const StorageSetup &, const QStringList &args) {
                             // A false result from remove means no such account; success prints
                             // nothing and exits 0.
                             if (!store.remove(args.at(0))) {
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             }
                             return 0;
                         });
    }
    // Reached for an unknown or missing action and for `account --help`; only --help goes to
    // stdout with exit 0. `account create --help` never gets here, because create's own parser
    // answers it.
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
                             // nullopt means the account is missing, while an account without
                             // devices yields an empty list and prints only the header.
                             const auto devices = store.devices(args.at(0));
                             if (!devices) {
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             }
                             // The name last: it is the device's own text and may hold blanks.
                             std::printf("%-46s %-8s %-28s %-28s %-40s %s\n", "DEVICE_ID", "STATE", "FIRST_CONTACT",
                                         "LAST_CONTACT", "LAST_ADDRESS", "NAME");
                             // A device shows as revoked exactly when revokedAt is non-empty; a
                             // missing contact time or address shows as a dash.
                             for (const DeviceSummary &d : *devices)
                                 std::printf("%-46s %-8s %-28s %-28s %-40s %s\n", qPrintable(d.deviceId),
                                             d.revokedAt.isEmpty() ? "active" : "revoked", qPrintable(d.registeredAt),
                                             qPrintable(orDash(d.lastSeenAt)), qPrintable(orDash(d.lastAddress)),
                                             qPrintable(d.name));
                             return 0;
                         });
    }
    if (action == QLatin1String("revoke")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server device revoke ACCOUNT DEVICE_ID\n"
                                        "Revokes a device: its next request is told so and it wipes its local "
                                        "vault. A revoked device cannot register again until it is forgotten "
                                        "(device forget)."),
                         {QStringLiteral("ACCOUNT"), QStringLiteral("DEVICE_ID")},
                         [](AccountStore &store, const StorageSetup &, const QStringList &args) {
                             // Revoking twice is not an error: AlreadyRevoked also exits 0, so the
                             // command can be repeated.
                             switch (store.revoke(args.at(0), args.at(1))) {
                             case RevokeResult::Revoked:
                                 std::printf("Device %s of %s revoked: its next request wipes its local vault, and it "
                                             "cannot register again until forgotten.\n",
                                             qPrintable(args.at(1)), qPrintable(args.at(0)));
                                 return 0;
                             case RevokeResult::AlreadyRevoked:
                                 std::printf("Device %s of %s was revoked already; nothing changed.\n",
                                             qPrintable(args.at(1)), qPrintable(args.at(0)));
                                 return 0;
                             case RevokeResult::NoSuchAccount:
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             case RevokeResult::NoSuchDevice:
                                 printError(QStringLiteral("the account has no device %1").arg(args.at(1)));
                                 return 1;
                             }
                             // Reached only for a value outside the four handled results, and
                             // treated as failure.
                             return 1;
                         });
    }
    if (action == QLatin1String("forget")) {
        return withStore(rest,
                         QStringLiteral("quarnel-sync-server device forget ACCOUNT DEVICE_ID\n"
                                        "Removes a device's record, revoked or not. The machine may then join again "
                                        "(Restore, or the token in its settings); a device that was not revoked and "
                                        "syncs meanwhile is refused until it registers again."),
                         {QStringLiteral("ACCOUNT"), QStringLiteral("DEVICE_ID")},
                         [](AccountStore &store, const StorageSetup &, const QStringList &args) {
                             // Forget works on revoked and active devices alike; it fails only
                             // when the account or the device is missing.
                             switch (store.forget(args.at(0), args.at(1))) {
                             case ForgetResult::Forgotten:
                                 std::printf("Device %s of %s forgotten: it may register again.\n",
                                             qPrintable(args.at(1)), qPrintable(args.at(0)));
                                 return 0;
                             case ForgetResult::NoSuchAccount:
                                 printError(QStringLiteral("no account named %1").arg(args.at(0)));
                                 return 1;
                             case ForgetResult::NoSuchDevice:
                                 printError(QStringLiteral("the account has no device %1").arg(args.at(1)));
                                 return 1;
                             }
                             // Any value outside the three handled results counts as failure.
                             return 1;
                         });
    }
    // Same fallback as for accounts: only `device --help` exits 0.
    std::fputs("Usage: quarnel-sync-server device list|revoke|forget ... [--help]\n",
               action == QLatin1String("--help") ? stdout : stderr);
    return action == QLatin1String("--help") ? 0 : 2;
}
