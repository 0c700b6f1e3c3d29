/*
 * Tracks one verification as a QObject whose end() is the single exit. The VerifyStatus slot,
 * cancel, the service watcher, the time-limit timer and the destructor all call end(), and only
 * the first call counts. end() settles both the outcome promise and the latest untilAnswered
 * promise, so any coroutine waiting on either one resumes. VerifyStatus only arrives after
 * listenToDevice has subscribed to it.
 */
#include "access/fprintd_verify_session.h"

#include "access/fprintd_client.h"

#include <QDBusPendingCallWatcher>

namespace {

// A second settle is ignored, so end() and a call's finished signal can both reach the same
// promise in either order.
void settle(QPromise<bool> &promise, bool value)
{
    if (promise.future().isFinished())
        return;
    promise.addResult(value);
    promise.finish();
}

} // namespace

FprintdVerifySession::FprintdVerifySession(QDBusConnection bus, const QString &serviceName,
                                           std::chrono::milliseconds timeLimit)
    : m_bus(std::move(bus))
    , m_serviceName(serviceName)
    , m_watcher(serviceName, m_bus,
                QDBusServiceWatcher::WatchForUnregistration | QDBusServiceWatcher::WatchForOwnerChange)
{
    // The promise is started at once, so outcome() hands out a running future before any call is
    // made.
    m_outcome.start();
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &) {
                if (oldOwner.isEmpty())
                    return; // appeared; we hold nothing from an owner we never talked to
                m_vanished = true;
                end(false);
            });
    m_timeLimit.setSingleShot(true);
    m_timeLimit.setInterval(timeLimit);
    connect(&m_timeLimit, &QTimer::timeout, this, [this] { end(false); });
    // The timer runs from construction, so time spent on the claim counts against the limit too.
    m_timeLimit.start();
}

FprintdVerifySession::~FprintdVerifySession()
{
    end(false);
}

QFuture<bool> FprintdVerifySession::untilAnswered(const QDBusPendingCall &call)
{
    auto answer = std::make_shared<QPromise<bool>>();
    answer->start();
    // Once the session has ended, the answer is settled at once with whether the call has already
    // finished, so no caller waits on a session that can no longer settle it.
    if (m_over) {
        settle(*answer, call.isFinished());
        return answer->future();
    }
    // Only the latest pending answer is kept for end() to settle. The shared pointer also keeps
    // the promise alive inside the watcher's lambda.
    m_pendingAnswer = answer;
    // The watcher is a child of the session, so the watcher and its connection are destroyed with
    // the session and no finished signal arrives afterwards.
    auto *watcher = new QDBusPendingCallWatcher(call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [answer](QDBusPendingCallWatcher *finished) {
                settle(*answer, true);
                finished->deleteLater();
            });
    return answer->future();
}

bool FprintdVerifySession::listenToDevice(const QString &devicePath)
{
    // The path is stored before connecting so that end() knows which signal to disconnect.
    m_devicePath = devicePath;
    const bool connected = m_bus.connect(m_serviceName, devicePath, FprintdClient::deviceInterface,
                                         QStringLiteral("VerifyStatus"), this,
                                         SLOT(onVerifyStatus(QString, bool)));
    if (!connected)
        end(false);
    return connected;
}

void FprintdVerifySession::onVerifyStatus(const QString &result, bool done)
{
    if (result == QLatin1String("verify-match")) {
        end(true);
        return;
    }
    // Retry hints (finger too short, not centred, ...) keep the scan going;
    // a final answer or a broken reader ends it.
    if (done || result == QLatin1String("verify-no-match")
        || result == QLatin1String("verify-disconnected")
        || result == QLatin1String("verify-unknown-error"))
        end(false);
}

void FprintdVerifySession::end(bool matched)
{
    if (m_over)
        return;
    m_over = true;
    m_timeLimit.stop();
    // Disconnecting keeps a late VerifyStatus from reaching a session that has already ended.
    if (!m_devicePath.isEmpty()) {
        m_bus.disconnect(m_serviceName, m_devicePath, FprintdClient::deviceInterface,
                         QStringLiteral("VerifyStatus"), this, SLOT(onVerifyStatus(QString, bool)));
    }
    if (m_pendingAnswer)
        settle(*m_pendingAnswer, false);
    settle(m_outcome, matched);
}
