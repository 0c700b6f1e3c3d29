#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// The command line: `quarnel-vault-cli COMMAND [options] [arguments]`.
// Each command has its own options and --help; every command that reads
// the master password takes --password-stdin, every command that prints
// data takes --json.
struct CommandLine
{
    QString command;
    std::unique_ptr<QCommandLineParser> options;

    bool isSet(const QString &name) const { return options->isSet(name); }
    QString value(const QString &name) const { return options->value(name); }
    QStringList positional() const { return options->positionalArguments(); }

    // Parses `arguments` (argv, program name first). Prints help or version
    // and returns nothing when asked for them; throws CliFailure (usage) for
    // an unknown command or option or a wrong number of arguments.
    static std::optional<CommandLine> parse(const QStringList &arguments);

    // The overview of every command, for --help and a bare invocation.
    static QString overview();
};
