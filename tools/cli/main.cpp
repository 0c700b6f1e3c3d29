// quarnel-vault-cli: the vault from a terminal and from scripts, on the
// window program's files and with its services; no window, no Qt Quick.

#include "cli_failure.h"
#include "command_line.h"
#include "commands.h"
#include "terminal_output.h"

#include "common/diagnostics.h"
#include "common/error_text.h"
#include "common/process_hardening.h"
#include "l10n/app_localizations.h"
#include "l10n/system_language.h"

#include <QCoreApplication>
#include <QCoroTask>

namespace {

QCoro::Task<void> dispatch(const CommandLine &line)
{
    const QString &name = line.command;
    if (name == QLatin1String("generate")) {
        Commands::generate(line);
        co_return;
    }
    QCoro::Task<void> command = name == QLatin1String("init")   ? Commands::init(line)
                              : name == QLatin1String("ls")     ? Commands::list(line)
                              : name == QLatin1String("show")   ? Commands::show(line)
                              : name == QLatin1String("add")    ? Commands::add(line)
                              : name == QLatin1String("edit")   ? Commands::edit(line)
                              : name == QLatin1String("rm")     ? Commands::remove(line)
                              : name == QLatin1String("import") ? Commands::importFile(line)
                              : name == QLatin1String("export") ? Commands::exportFile(line)
                              : name == QLatin1String("totp")   ? Commands::totp(line)
                                                                : Commands::sync(line);
    co_await command;
}

// Every failure becomes an exit code here, inside the coroutine: a task that
// throws after it suspended would never hand its exception to waitFor.
QCoro::Task<int> run(QStringList arguments)
{
    CliFailure failure(ExitCode::done, QString());
    try {
        const std::optional<CommandLine> line = CommandLine::parse(arguments);
        if (line) {
            auto running = dispatch(*line);
            co_await running;
        }
        co_return ExitCode::done;
    } catch (const CliFailure &error) {
        failure = error;
    } catch (...) {
        failure = CliFailure(ExitCode::failure,
                             AppLocalizations::of()->errorGeneric(errorText(std::current_exception())));
    }
    if (!failure.message().isEmpty())
        TerminalOutput::printMessage(failure.message());
    co_return failure.code();
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef NDEBUG
    // Before anything secret exists, as the window program does.
    const bool hardened = hardenProcess();
#else
    const bool hardened = true;
#endif
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quarnel-vault"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUARNEL_VERSION));
    // Standard output carries the data asked for.
    sendDiagnosticsToStandardError();
    if (!hardened)
        writeDiagnosticLine(QStringLiteral("Core dumps could not be turned off"));
    const SystemLanguage language;

    auto running = run(QCoreApplication::arguments());
    return QCoro::waitFor(running);
}
