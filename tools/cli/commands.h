#pragma once

#include <QCoroTask>

struct CommandLine;

// One function per command; each prints its data to standard output and
// throws CliFailure when it cannot finish.
namespace Commands {

QCoro::Task<void> init(const CommandLine &line);
QCoro::Task<void> list(const CommandLine &line);
QCoro::Task<void> show(const CommandLine &line);
QCoro::Task<void> add(const CommandLine &line);
QCoro::Task<void> edit(const CommandLine &line);
QCoro::Task<void> remove(const CommandLine &line);
void generate(const CommandLine &line);
QCoro::Task<void> importFile(const CommandLine &line);
QCoro::Task<void> exportFile(const CommandLine &line);
QCoro::Task<void> sync(const CommandLine &line);
QCoro::Task<void> totp(const CommandLine &line);

} // namespace Commands
