#pragma once

#include <QStringList>

// `serve`: runs the service until SIGTERM or SIGINT. Returns the exit code.
int runServeCommand(const QStringList &arguments);
