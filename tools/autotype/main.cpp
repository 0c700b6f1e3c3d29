// autotype — types a user name and a password into the window that was
// active before the calling application's own window.
//
// Standard input: the user name line, then the password line (UTF-8, LF or
// CRLF). Nothing else is read: no arguments, no environment values.
// It types: user name, Tab, password, Enter.
// Exit status 0 on success; otherwise one line on standard error saying why
// (see failure.h for the codes). The values are never printed.

#include "failure.h"
#include "key_typist.h"
#include "secret_input.h"
#include "target_window.h"
#include "x_connection.h"

#include <X11/keysym.h>

#include <csignal>
#include <cstdio>
#include <new>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t g_interrupted = 0;

void onSignal(int)
{
    g_interrupted = 1;
}

void installSignalHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void reportFailure(const char *message)
{
    std::fprintf(stderr, "%s\n", message);
}

int run(SecretInput &input)
{
    readSecretInput(STDIN_FILENO, input);

    XConnection x;
    if (x.keyboardState().capsLock)
        throw Failure(ExitCapsLock, "Caps Lock is on; turn it off and try again.");

    TargetWindow target(x);
    const Window window = target.find();
    target.activate(window);

    // Before every key: the target must still have the focus, Caps Lock must
    // still be off, and nobody asked us to stop.
    KeyTypist typist(x, [&x, &target, window] {
        if (g_interrupted)
            throw Failure(ExitInterrupted, "Interrupted; typing stopped.");
        const XConnection::KeyboardState state = x.keyboardState();
        if (state.capsLock)
            throw Failure(ExitCapsLock, "Caps Lock was turned on; typing stopped.");
        if (!target.hasFocus(window))
            throw Failure(ExitFocusLost, "The target window lost the keyboard focus; typing stopped.");
        return state;
    }, [&target, window] { return target.waitUntilCaughtUp(window); });
    typist.typeText(input.userName);
    typist.typeKeysym(XK_Tab);
    typist.typeText(input.password);
    typist.typeKeysym(XK_Return);
    typist.finish();
    return 0;
}

} // namespace

int main()
{
    installSignalHandlers();
    SecretInput input; // wiped by its destructor on every way out
    try {
        return run(input);
    } catch (const Failure &failure) {
        reportFailure(failure.what());
        return failure.code();
    } catch (const std::bad_alloc &) {
        reportFailure("Out of memory.");
        return ExitXFailure;
    }
}
