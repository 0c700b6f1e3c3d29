#pragma once

#include "storage/database.h"

#include <QCommandLineParser>
#include <QStringList>

#include <optional>

// Options every subcommand shares: where the state lives.
void addStorageOptions(QCommandLineParser &parser);

struct StorageSetup
{
    QString dataDir;
    QString keyFile;
    DbConfig db;
};

// Resolves the data directory (created, mode 0700), the key file and the
// database; nullopt with *error when an option is wrong.
std::optional<StorageSetup> storageSetup(const QCommandLineParser &parser, QString *error);

// Parses `arguments` (program name first); on --help prints the help and
// returns 0, on a wrong option prints the error and returns 2, otherwise -1.
// `command` (e.g. "serve") goes into the usage line after the program name.
int parseOrExplain(QCommandLineParser &parser, const QStringList &arguments, const QString &command = QString());

// Reads a positive integer option; *ok false with a message when it is not one.
long long positiveOption(const QCommandLineParser &parser, const QString &name, bool *ok);
