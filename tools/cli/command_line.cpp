/*
 * Declares every command in one static table, with its options, its number of positional arguments
 * and whether it reads the master password or prints data. parse first handles help, version and
 * unknown commands using the first argument alone. It then builds a fresh QCommandLineParser from
 * the command's table entry and stores it in the returned CommandLine, adding --password-stdin and
 * --json only where the table's flags call for them. Help and version print and return nothing,
 * while every usage error throws CliFailure with ExitCode::usage.
 */
#include "command_line.h"

#include "cli_failure.h"
#include "terminal_output.h"

#include <QCommandLineOption>
#include <QList>
#include <QRegularExpression>

namespace {

struct CommandInfo
{
    const char *name;
    const char *summary;
    // An empty string means the command takes no positional argument.
    const char *arguments;  // positional, for the help line
    // parse rejects both fewer and more positional arguments than this.
    int positionalCount;    // exactly this many
    bool readsPassword;
    bool printsData;
    QList<QCommandLineOption> options;
};

QCommandLineOption valueOption(const char *name, const char *description, const char *valueName)
{
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description),
                              QString::fromLatin1(valueName));
}

QCommandLineOption flag(const char *name, const char *description)
{
    return QCommandLineOption(QString::fromLatin1(name), QString::fromLatin1(description));
}

const QList<CommandInfo> &commands()
{
    // Built once on first use and kept for the program's life, so the pointers findCommand hands
    // out stay valid.
    static const QList<CommandInfo> list{
        {"init", "Create a new vault on this computer (asks for the master password twice).", "", 0, true, false, {}},
        {"ls", "List the live entries: site, user name, URL and category.", "", 0, true, true,
         {valueOption("category", "Only entries of this category.", "NAME"),
          valueOption("search", "Only entries whose site or user name contains TEXT.", "TEXT")}},
        {"show", "Show one entry (a uuid, or a site that matches one entry).", "ENTRY", 1, true, true,
         {valueOption("field", "Print only this field: site, username, password, url or notes.", "FIELD"),
          flag("reveal", "With --json: include the password.")}},
        {"add", "Add an entry; the password is asked for, read from standard input or generated.", "", 0, true, true,
         {valueOption("site", "Site name (required).", "S"), valueOption("username", "User name (required).", "U"),
          valueOption("url", "URL.", "URL"), valueOption("notes", "Notes.", "TEXT"),
          valueOption("category", "Category name (must exist).", "NAME"),
          valueOption("generate", "Generate a password of LENGTH characters instead of asking.", "LENGTH")}},
        {"edit", "Change fields of an entry.", "ENTRY", 1, true, true,
         {valueOption("site", "New site name.", "S"), valueOption("username", "New user name.", "U"),
          valueOption("url", "New URL.", "URL"), valueOption("notes", "New notes.", "TEXT"),
          valueOption("category", "New category name; empty for none.", "NAME"),
          flag("new-password", "Ask for a new password (or read it from standard input)."),
          valueOption("generate", "Replace the password with a generated one of LENGTH characters.", "LENGTH")}},
        {"rm", "Delete an entry (kept as deleted, so synchronization carries it).", "ENTRY", 1, true, false, {}},
        {"generate", "Generate a password with the vault's generator and rate its strength.", "", 0, false, true,
         {valueOption("length", "Length of the password (default: the vault's 20-character form).", "N"),
          flag("no-symbols", "Letters and digits only.")}},
        {"import", "Add the entries of a CSV file, as the import screen does.", "FILE", 1, true, true, {}},
        {"export", "Write the whole vault, decrypted, to a new CSV file (mode 0600).", "FILE", 1, true, false, {}},
        {"sync", "Run one synchronization with the stored token and server.", "", 0, true, false, {}},
        {"totp", "Print the entry's current one-time code.", "ENTRY", 1, true, true, {}},
    };
    return list;
}

// An exact, case-sensitive name match; null for an unknown command.
const CommandInfo *findCommand(const QString &name)
{
    for (const CommandInfo &info : commands()) {
        if (name == QLatin1String(info.name))
            return &info;
    }
    return nullptr;
}

QString usageLine(const CommandInfo &info)
{
    // For show this gives "Usage: quarnel-vault-cli show [options] ENTRY"; for ls the arguments
    // text is empty, so no space is added after "[options]".
    return QStringLiteral("Usage: quarnel-vault-cli %1 [options]%2%3")
        .arg(QLatin1String(info.name), *info.arguments ? QStringLiteral(" ") : QString(),
             QLatin1String(info.arguments));
}

} // namespace

QString CommandLine::overview()
{
    QString text = QStringLiteral("Usage: quarnel-vault-cli COMMAND [options]\n\nCommands:\n");
    for (const CommandInfo &info : commands())
        text += QStringLiteral("  %1 %2\n").arg(QString::fromLatin1(info.name).leftJustified(9), QLatin1String(info.summary));
    text += QStringLiteral("\nEach command takes --help. Exit codes: 0 done, 1 failure, 2 usage or ambiguous "
                           "entry, 3 wrong master password.");
    return text;
}

std::optional<CommandLine> CommandLine::parse(const QStringList &arguments)
{
    // value(1) is empty when only the program name is present, so a bare invocation fails with the
    // overview as its message.
    const QString first = arguments.value(1);
    if (first.isEmpty())
        throw CliFailure(ExitCode::usage, overview());
    // Only the first argument is matched here; a --help placed after a command name is handled by
    // that command's own help option below.
    if (first == QLatin1String("--help") || first == QLatin1String("-h") || first == QLatin1String("help")) {
        TerminalOutput::printData(overview());
        return std::nullopt;
    }
    if (first == QLatin1String("--version")) {
        // QUARNEL_VERSION must expand to a string literal, since it is joined to the preceding
        // literal at compile time.
        TerminalOutput::printData(QStringLiteral("quarnel-vault-cli " QUARNEL_VERSION));
        return std::nullopt;
    }
    const CommandInfo *info = findCommand(first);
    if (!info)
        throw CliFailure(ExitCode::usage, QStringLiteral("Unknown command: %1\n\n").arg(first) + overview());

    CommandLine line;
    line.command = first;
    line.options = std::make_unique<QCommandLineParser>();
    QCommandLineParser &parser = *line.options;
    parser.setApplicationDescription(QLatin1String(info->summary));
    // With these modes "-reveal" is read as "--reveal", and options after the entry still count,
    // as in "show github --json".
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsOptions);
    parser.addHelpOption();
    parser.addOptions(info->options);
    if (info->readsPassword)
        parser.addOption(flag("password-stdin",
                              "Read the master password as one line from standard input (and, for add and edit, "
                              "the entry's password from the next line)."));
    if (info->printsData)
        parser.addOption(flag("json", "Print data as JSON (see the README for the fields)."));
    // The arguments text serves as both the name and the syntax of the single positional argument.
    if (*info->arguments)
        parser.addPositionalArgument(QLatin1String(info->arguments), QString(), QLatin1String(info->arguments));

    QStringList rest = arguments.mid(2);
    // QCommandLineParser::parse treats the first element as the program name, so
    // "quarnel-vault-cli COMMAND" takes that place after the program name and command are dropped.
    rest.prepend(QStringLiteral("quarnel-vault-cli ") + first);
    // Fails on an unknown option or an option that lacks its value.
    if (!parser.parse(rest))
        throw CliFailure(ExitCode::usage, parser.errorText() + QStringLiteral("\n") + usageLine(*info));
    if (parser.isSet(QStringLiteral("help"))) {
        // Without the multiline option ^ anchors only at the start of the text, so only the
        // parser's first Usage line is swapped for this command's own.
        TerminalOutput::printData(parser.helpText().replace(
            QRegularExpression(QStringLiteral("^Usage: [^\\n]*")), usageLine(*info)));
        return std::nullopt;
    }
    // Runs after the help check, so "show --help" without an entry still prints help.
    if (parser.positionalArguments().size() != info->positionalCount)
        throw CliFailure(ExitCode::usage, usageLine(*info));
    return line;
}
