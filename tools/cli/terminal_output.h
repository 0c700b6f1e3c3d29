#pragma once

#include <QJsonDocument>
#include <QString>

// Data goes to standard output, messages to standard error, both as UTF-8.
namespace TerminalOutput {

void printData(const QString &text);   // as given, plus a line break
void printJson(const QJsonDocument &document);
void printMessage(const QString &text); // plus a line break

} // namespace TerminalOutput
