/*
 * Sets up the Qt application and takes the first argument as the command word. The remaining
 * arguments go to the serve, account or device handler, whose return value becomes the exit code.
 * --version and --help are answered here; anything else prints the usage to stderr and exits 2.
 */
#include "app/admin_commands.h"
#include "app/serve_command.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Printed to stdout for --help and to stderr for a missing or unknown command.
const char usage[] = "Usage: quarnel-sync-server COMMAND [options]\n"
                     "\n"
                     "The Quarnel Vault sync service.\n"
                     "\n"
                     "Commands:\n"
                     "  serve                           run the service\n"
                     "  account create NAME             create an account; prints its API token and sync link once\n"
                     "  account list                    list the accounts\n"
                     "  account rotate-token NAME       replace an account's token; prints the new one once\n"
                     "  account delete NAME             delete an account and everything it stored\n"
                     "  device list ACCOUNT             list an account's devices\n"
                     "  device revoke ACCOUNT DEVICE_ID revoke a device (it wipes itself on its next request)\n"
                     "  device forget ACCOUNT DEVICE_ID forget a device, revoked or not, so it may join again\n"
                     "\n"
                     "Every command takes --help, and --data-dir DIR, --db ADDRESS and --key-file FILE to say\n"
                     "where the state lives (all commands of one service must agree).\n";

} // namespace

int main(int argc, char **argv)
{
    // The application object must exist first, because QCoreApplication::arguments() depends on
    // it.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarnel-sync-server"));
    // The version macro goes into QStringLiteral and into printf, so it must be a string literal.
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARNEL_SERVER_VERSION));
    QStringList arguments = QCoreApplication::arguments();
    const QString command = arguments.value(1);
    // The handlers see the program name followed by the subcommand's own words: `prog account
    // create NAME` reaches runAccountCommand as `prog create NAME`.
    arguments.removeAt(1);
    if (command == QLatin1String("serve"))
        return runServeCommand(arguments);
    if (command == QLatin1String("account"))
        return runAccountCommand(arguments);
    if (command == QLatin1String("device"))
        return runDeviceCommand(arguments);
    if (command == QLatin1String("--version")) {
        std::printf("quarnel-sync-server %s\n", QUARNEL_SERVER_VERSION);
        return 0;
    }
    // -h is accepted here at the top level; an empty or unknown command exits 2.
    const bool help = command == QLatin1String("--help") || command == QLatin1String("-h");
    std::fputs(usage, help ? stdout : stderr);
    return help ? 0 : 2;
}
