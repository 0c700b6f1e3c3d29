#include "terminal_output.h"

#include <cstdio>

namespace {

void writeLine(std::FILE *stream, QByteArray bytes)
{
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
    // The line may hold a password asked for; leave no copy behind.
    bytes.fill('\0');
}

} // namespace

namespace TerminalOutput {

void printData(const QString &text)
{
    writeLine(stdout, text.toUtf8());
}

void printJson(const QJsonDocument &document)
{
    writeLine(stdout, document.toJson(QJsonDocument::Indented).trimmed());
}

void printMessage(const QString &text)
{
    writeLine(stderr, text.toUtf8());
}

} // namespace TerminalOutput
