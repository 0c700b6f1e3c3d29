#pragma once

#include <stdexcept>
#include <string>

// Exit codes of the helper; 0 is success. The app only distinguishes zero from
// non-zero and shows the line written to standard error.
enum ExitCode : int {
    ExitBadInput = 2,
    ExitNoDisplay = 3,
    ExitNoTarget = 4,
    ExitActivationFailed = 5,
    ExitFocusLost = 6,
    ExitCapsLock = 7,
    ExitXFailure = 8,
    ExitInterrupted = 9,
};

// Ends the run: main() prints message() as the one line on standard error and
// exits with code(). Messages never carry any part of the typed values.
class Failure : public std::runtime_error
{
public:
    Failure(ExitCode code, const std::string &message) : std::runtime_error(message), m_code(code) {}
    ExitCode code() const noexcept { return m_code; }

private:
    ExitCode m_code;
};
