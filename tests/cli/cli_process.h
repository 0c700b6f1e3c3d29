#pragma once

// Runs the real quarnel-vault-cli ($QUARNEL_BIN_DIR) in the test's sealed
// environment (same HOME and XDG tree) and collects what it printed.

#include <QByteArray>
#include <QJsonDocument>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

struct CliRun
{
    int exitCode = -1; // -1: did not finish normally
    QByteArray out;
    QByteArray err;

    QString errText() const { return QString::fromUtf8(err); }
    QString outText() const { return QString::fromUtf8(out); }
    QJsonDocument json() const { return QJsonDocument::fromJson(out); }
    // For failure messages.
    QString describe() const
    {
        return QStringLiteral("exit %1\nstdout: %2\nstderr: %3").arg(exitCode).arg(outText(), errText());
    }
};

inline QString cliBinary()
{
    return qEnvironmentVariable("QUARNEL_BIN_DIR") + QStringLiteral("/quarnel-vault-cli");
}

// `input` goes to standard input, which is then closed.
inline CliRun runCli(const QStringList &arguments, const QByteArray &input = {}, int timeoutMs = 120000)
{
    QProcess process;
    // A session of its own has no controlling terminal: the program can never
    // prompt on the terminal the tests were started from.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(cliBinary(), arguments);
    CliRun run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    return run;
}

// The master password (and any further lines) as --password-stdin reads them.
inline QByteArray lines(const QStringList &texts)
{
    QByteArray bytes;
    for (const QString &text : texts)
        bytes += text.toUtf8() + '\n';
    return bytes;
}
