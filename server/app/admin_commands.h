#pragma once

#include <QStringList>

// `account ...` and `device ...`: administration on the service's own
// database. `arguments` starts with the program name, then the subcommand
// words. Returns the process exit code.
int runAccountCommand(const QStringList &arguments);
int runDeviceCommand(const QStringList &arguments);
