#pragma once

#include <QString>

// Reads passwords: from the controlling terminal with echo off, or one line
// at a time from standard input for scripts (--password-stdin). Never from an
// argument or the environment. The bytes read are wiped once turned into the
// returned text; the caller wipes that text (wipeText) when done.
class PasswordInput
{
public:
    explicit PasswordInput(bool fromStandardInput) : m_fromStandardInput(fromStandardInput) {}

    // Throws CliFailure: no terminal (and not reading standard input), standard
    // input ended before a line, or an empty line.
    QString read(const QString &prompt) const;

private:
    bool m_fromStandardInput;
};
