#pragma once

#include <QString>
#include <exception>

// The program's exit codes, documented in the README.
namespace ExitCode {
inline constexpr int done = 0;
inline constexpr int failure = 1;
inline constexpr int usage = 2;         // bad command line, or an ambiguous entry
inline constexpr int wrongPassword = 3; // the master password does not open the vault
} // namespace ExitCode

// Ends a command: the message (already in the user's language, possibly
// several lines) goes to standard error and the program exits with `code`.
class CliFailure : public std::exception
{
public:
    CliFailure(int code, QString message) : m_code(code), m_message(std::move(message)) {}
    int code() const noexcept { return m_code; }
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return "command failed"; }

private:
    int m_code;
    QString m_message;
};
