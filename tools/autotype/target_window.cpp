#include "target_window.h"

#include "failure.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// How long the window manager gets to activate the target, and how often the
// request is repeated meanwhile (a busy manager may drop the first one).
constexpr auto ActivationTimeout = 2000ms;
constexpr auto ActivationRetry = 500ms;
constexpr auto PollInterval = 10ms;
// Lets the target settle into focus (toolkits move focus to their text
// field right after activation) before the first key.
constexpr auto SettleAfterActivation = 100ms;
// A responsive client answers a ping within milliseconds; a hung one must
// not keep the keyboard map changed for long.
constexpr auto PingTimeout = 1500ms;

std::string hostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

} // namespace

TargetWindow::TargetWindow(const XConnection &x)
    : m_x(x)
    , m_activeWindow(x.atom("_NET_ACTIVE_WINDOW"))
    , m_clientListStacking(x.atom("_NET_CLIENT_LIST_STACKING"))
    , m_windowType(x.atom("_NET_WM_WINDOW_TYPE"))
    , m_typeNormal(x.atom("_NET_WM_WINDOW_TYPE_NORMAL"))
    , m_typeDialog(x.atom("_NET_WM_WINDOW_TYPE_DIALOG"))
    , m_state(x.atom("_NET_WM_STATE"))
    , m_stateHidden(x.atom("_NET_WM_STATE_HIDDEN"))
    , m_pid(x.atom("_NET_WM_PID"))
    , m_protocols(x.atom("WM_PROTOCOLS"))
    , m_ping(x.atom("_NET_WM_PING"))
{
}

Window TargetWindow::activeWindow() const
{
    const auto value = m_x.cardinals(m_x.root(), m_activeWindow);
    return value.empty() ? None : Window(value.front());
}

Window TargetWindow::find() const
{
    const auto supported = m_x.cardinals(m_x.root(), m_x.atom("_NET_SUPPORTED"));
    if (std::find(supported.begin(), supported.end(), m_clientListStacking) == supported.end())
        throw Failure(ExitNoTarget,
                      "No window to type into: the window manager does not list its windows "
                      "(_NET_CLIENT_LIST_STACKING).");
    const auto stacking = m_x.cardinals(m_x.root(), m_clientListStacking);

    // Bottom-to-top order. "Before ours" starts below the topmost window of
    // the program that started us; the active-window hint can lag behind
    // when that window has only just been activated. Without a window of
    // ours (started some other way), it starts below the active window.
    const Window active = activeWindow();
    auto anchor = std::find_if(stacking.rbegin(), stacking.rend(),
                               [this](unsigned long window) { return belongsToLauncher(window); });
    const bool anchoredOnLauncher = anchor != stacking.rend();
    if (!anchoredOnLauncher)
        anchor = std::find(stacking.rbegin(), stacking.rend(), active);
    auto candidate = anchor == stacking.rend() ? stacking.rbegin() : std::next(anchor);
    for (; candidate != stacking.rend(); ++candidate) {
        const Window window = *candidate;
        if ((!anchoredOnLauncher && window == active) || !isTypableWindowType(window) || isHidden(window)
            || belongsToLauncher(window))
            continue;
        return window;
    }
    throw Failure(ExitNoTarget,
                  "No window to type into: no other application window was active before this one.");
}

bool TargetWindow::isTypableWindowType(Window window) const
{
    const auto types = m_x.cardinals(window, m_windowType);
    if (types.empty()) {
        // Unset type: normal, unless the window is transient (then a dialog,
        // which is typable as well, e.g. a login prompt).
        return true;
    }
    // The first type is the one the window prefers; docks, panels, menus,
    // desktops, splash screens and the like never take typed credentials.
    return types.front() == m_typeNormal || types.front() == m_typeDialog;
}

bool TargetWindow::isHidden(Window window) const
{
    const auto states = m_x.cardinals(window, m_state);
    return std::find(states.begin(), states.end(), m_stateHidden) != states.end();
}

bool TargetWindow::belongsToLauncher(Window window) const
{
    // The program that started us is the vault; none of its windows is ever
    // the place to type its secrets into. Only trust the PID for windows of
    // this machine.
    const auto pid = m_x.cardinals(window, m_pid);
    if (pid.empty() || pid.front() != static_cast<unsigned long>(getppid()))
        return false;
    const std::string machine = m_x.text(window, XA_WM_CLIENT_MACHINE);
    return machine.empty() || machine == hostName();
}

void TargetWindow::requestActivation(Window window) const
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = m_activeWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2; // source: a pager-like tool acting for the user
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = static_cast<long>(activeWindow());
    XSendEvent(m_x.display(), m_x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(m_x.display(), False);
}

void TargetWindow::activate(Window window) const
{
    const auto start = std::chrono::steady_clock::now();
    auto lastRequest = start;
    requestActivation(window);
    for (;;) {
        if (hasFocus(window)) {
            std::this_thread::sleep_for(SettleAfterActivation);
            if (hasFocus(window))
                return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - start > ActivationTimeout)
            break;
        if (now - lastRequest >= ActivationRetry) {
            requestActivation(window);
            lastRequest = now;
        }
        std::this_thread::sleep_for(PollInterval);
    }
    throw Failure(ExitActivationFailed, "The window manager did not activate the target window.");
}

bool TargetWindow::focusInside(Window window) const
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(m_x.display(), &focus, &revert);
    // Walk up from the focused window: the focus may sit on a child of the
    // top-level window the manager lists.
    while (focus != None && focus != PointerRoot && focus != m_x.root()) {
        if (focus == window)
            return true;
        Window root = None, parent = None;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_x.display(), focus, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        focus = parent;
    }
    return false;
}

bool TargetWindow::hasFocus(Window window) const
{
    return activeWindow() == window && focusInside(window);
}

bool TargetWindow::waitUntilCaughtUp(Window window) const
{
    Display *display = m_x.display();
    Atom *protocols = nullptr;
    int count = 0;
    bool answersPings = false;
    if (XGetWMProtocols(display, window, &protocols, &count)) {
        answersPings = std::find(protocols, protocols + count, m_ping) != protocols + count;
        XFree(protocols);
    }
    if (!answersPings)
        return false;

    // Answers go to the root window for clients watching its substructure.
    if (!m_watchingRoot) {
        XSelectInput(display, m_x.root(), SubstructureNotifyMask);
        m_watchingRoot = true;
    }
    // A stamp of our own tells our answer from the window manager's.
    const long stamp = 0x5a000000L + ++m_pingSerial;
    XEvent ping{};
    ping.xclient.type = ClientMessage;
    ping.xclient.window = window;
    ping.xclient.message_type = m_protocols;
    ping.xclient.format = 32;
    ping.xclient.data.l[0] = static_cast<long>(m_ping);
    ping.xclient.data.l[1] = stamp;
    ping.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &ping);
    XFlush(display);

    const auto deadline = std::chrono::steady_clock::now() + PingTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage && event.xclient.message_type == m_protocols
                && Atom(event.xclient.data.l[0]) == m_ping && event.xclient.data.l[1] == stamp
                && Window(event.xclient.data.l[2]) == window)
                return true;
        }
        std::this_thread::sleep_for(PollInterval / 2);
    }
    return false;
}
