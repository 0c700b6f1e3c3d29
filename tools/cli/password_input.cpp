#include "password_input.h"

#include "cli_failure.h"
#include "l10n/app_localizations.h"

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <openssl/crypto.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Longest password accepted; a longer line is refused rather than cut.
constexpr qsizetype maximumLength = 4096;

// The terminal's settings while echo is off, restored by the signal handler
// too: an interrupted prompt must not leave the user's shell without echo.
int g_terminal = -1;
termios g_saved{};
volatile std::sig_atomic_t g_echoOff = 0;

void restoreEchoAndLeave(int signalNumber)
{
    if (g_echoOff)
        ::tcsetattr(g_terminal, TCSAFLUSH, &g_saved);
    std::signal(signalNumber, SIG_DFL);
    std::raise(signalNumber);
}

struct LineResult
{
    QByteArray bytes;
    bool ended = false; // the input ended before a line break
};

// One byte at a time, so that nothing after the line is consumed: a second
// password may follow on the next line.
LineResult readLine(int fd)
{
    LineResult result;
    result.bytes.reserve(256);
    for (;;) {
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            result.ended = true;
            break;
        }
        if (c == '\n')
            break;
        if (result.bytes.size() >= maximumLength)
            continue; // keep reading to the line's end, refused below
        result.bytes.append(c);
    }
    if (result.bytes.size() >= maximumLength) {
        OPENSSL_cleanse(result.bytes.data(), size_t(result.bytes.size()));
        result.bytes.clear();
    }
    return result;
}

QString takeText(LineResult &line)
{
    QString text = QString::fromUtf8(line.bytes);
    OPENSSL_cleanse(line.bytes.data(), size_t(line.bytes.size()));
    line.bytes.clear();
    return text;
}

} // namespace

QString PasswordInput::read(const QString &prompt) const
{
    const AppLocalizations *texts = AppLocalizations::of();
    LineResult line;
    if (m_fromStandardInput) {
        line = readLine(STDIN_FILENO);
        if (line.ended && line.bytes.isEmpty())
            throw CliFailure(ExitCode::failure, texts->cliNoPasswordOnStdin());
    } else {
        const int terminal = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (terminal < 0)
            throw CliFailure(ExitCode::failure, texts->cliNoTerminal());
        termios saved{};
        const bool isTerminal = ::tcgetattr(terminal, &saved) == 0;
        const QByteArray promptBytes = prompt.toUtf8();
        [[maybe_unused]] const ssize_t shown = ::write(terminal, promptBytes.constData(), size_t(promptBytes.size()));
        if (isTerminal) {
            g_terminal = terminal;
            g_saved = saved;
            termios quiet = saved;
            quiet.c_lflag &= tcflag_t(~(ECHO | ECHOE | ECHOK | ECHONL));
            quiet.c_lflag |= ICANON;
            std::signal(SIGINT, restoreEchoAndLeave);
            std::signal(SIGTERM, restoreEchoAndLeave);
            std::signal(SIGHUP, restoreEchoAndLeave);
            std::signal(SIGTSTP, SIG_IGN);
            g_echoOff = ::tcsetattr(terminal, TCSAFLUSH, &quiet) == 0 ? 1 : 0;
        }
        line = readLine(terminal);
        if (isTerminal) {
            if (g_echoOff)
                ::tcsetattr(terminal, TCSAFLUSH, &saved);
            g_echoOff = 0;
            std::signal(SIGINT, SIG_DFL);
            std::signal(SIGTERM, SIG_DFL);
            std::signal(SIGHUP, SIG_DFL);
            std::signal(SIGTSTP, SIG_DFL);
        }
        // The user's Enter was not echoed: end the prompt's line.
        [[maybe_unused]] const ssize_t ended = ::write(terminal, "\n", 1);
        ::close(terminal);
    }
    QString text = takeText(line);
    if (text.isEmpty())
        throw CliFailure(ExitCode::failure, texts->errorEmptyPassword());
    return text;
}
