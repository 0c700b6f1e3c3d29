#pragma once

#include <QString>
#include <QStringList>

// Diagnostic lines go to standard output, one line per event, without level
// or time stamp. Never pass a secret (master password, vault key, API token,
// decrypted value) to it. Safe to call from any thread.
void writeDiagnosticLine(const QString &line);

// Sends every later diagnostic line to standard error instead: for the
// command-line program, whose standard output carries the data asked for.
void sendDiagnosticsToStandardError();

// While alive, every diagnostic line is also recorded here (tests use it to
// check that exactly the expected lines were written).
class DiagnosticCapture
{
public:
    DiagnosticCapture();
    ~DiagnosticCapture();
    DiagnosticCapture(const DiagnosticCapture &) = delete;
    DiagnosticCapture &operator=(const DiagnosticCapture &) = delete;

    QStringList lines() const;
    void clear();
};
