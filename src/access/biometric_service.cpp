#include "access/biometric_service.h"

#include "access/biometric_prompt.h"
#include "access/fprintd_verify_session.h"
#include "storage/settings_keys.h"
#include "storage/settings_store.h"

#include <QDBusMessage>
#include <QPointer>
#include <QCoroDBus>
#include <QCoroFuture>

namespace {

BiometricPrompt *g_presenter = nullptr;
std::chrono::milliseconds g_timeLimit = BiometricService::defaultTimeLimit;
// fprintd lets one client hold the reader; a second request while one runs
// (say, the fingerprint button pressed during the automatic attempt) would
// only fight over the reader and the prompt.
bool g_authenticating = false;

class AuthenticatingFlag
{
public:
    AuthenticatingFlag() { g_authenticating = true; }
    ~AuthenticatingFlag() { g_authenticating = false; }
    AuthenticatingFlag(const AuthenticatingFlag &) = delete;
    AuthenticatingFlag &operator=(const AuthenticatingFlag &) = delete;
};

// Shows the prompt for as long as it lives.
class ShownPrompt
{
public:
    ShownPrompt(const QString &reason, FprintdVerifySession *session)
        : m_prompt(g_presenter)
    {
        if (!m_prompt)
            return;
        QPointer<FprintdVerifySession> target(session);
        m_prompt->show(reason, [target] {
            if (target)
                target->cancel();
        });
    }
    ~ShownPrompt() { hide(); }
    ShownPrompt(const ShownPrompt &) = delete;
    ShownPrompt &operator=(const ShownPrompt &) = delete;

    void hide()
    {
        // The presenter may have been taken away meanwhile; never call a
        // stale one.
        if (m_prompt && m_prompt == g_presenter)
            m_prompt->hide();
        m_prompt = nullptr;
    }

private:
    BiometricPrompt *m_prompt;
};

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

BiometricService::BiometricService()
    : m_fprintd(QDBusConnection::systemBus())
{
}

void BiometricService::setPromptPresenter(BiometricPrompt *presenter)
{
    g_presenter = presenter;
}

BiometricPrompt *BiometricService::promptPresenter()
{
    return g_presenter;
}

void BiometricService::setTimeLimit(std::chrono::milliseconds limit)
{
    g_timeLimit = limit;
}

QCoro::Task<bool> BiometricService::isSupported()
{
    // Only frame-local state after the first wait: the caller may delete
    // this service meanwhile.
    const FprintdClient fprintd = m_fprintd;
    if (!fprintd.bus().isConnected())
        co_return false;
    QDBusPendingCall deviceCall = fprintd.getDefaultDevice();
    const QDBusMessage deviceReply = co_await deviceCall;
    const std::optional<QString> devicePath = FprintdClient::devicePathFrom(deviceReply);
    if (!devicePath)
        co_return false;
    QDBusPendingCall fingersCall = fprintd.listEnrolledFingers(*devicePath);
    const QDBusMessage fingersReply = co_await fingersCall;
    co_return FprintdClient::hasEnrolledFingers(fingersReply);
}

QCoro::Task<bool> BiometricService::authenticate(QString reason)
{
    const FprintdClient fprintd = m_fprintd; // see isSupported
    if (g_authenticating || !fprintd.bus().isConnected())
        co_return false;
    AuthenticatingFlag running;
    QDBusPendingCall deviceCall = fprintd.getDefaultDevice();
    const QDBusMessage deviceReply = co_await deviceCall;
    const std::optional<QString> devicePath = FprintdClient::devicePathFrom(deviceReply);
    if (!devicePath)
        co_return false;
    auto verifying = _verifyOnDevice(fprintd, *devicePath, reason);
    const bool matched = co_await verifying;
    co_return matched;
}

QCoro::Task<bool> BiometricService::_verifyOnDevice(FprintdClient fprintd, QString devicePath, QString reason)
{
    FprintdVerifySession session(fprintd.bus(), FprintdClient::serviceName, g_timeLimit);
    ShownPrompt prompt(reason, &session);

    if (session.isOver())
        co_return false; // cancelled as soon as the prompt appeared
    QDBusPendingCall claim = fprintd.claim(devicePath);
    auto claimAnswered = session.untilAnswered(claim);
    if (!co_await claimAnswered) {
        // Cancelled (or fprintd gone) while the claim was on its way.
        fprintd.releaseOnceClaimed(claim, devicePath);
        co_return false;
    }
    if (claim.isError())
        co_return false; // busy reader, or no access: nothing of ours to release

    bool started = false;
    if (!session.isOver() && session.listenToDevice(devicePath)) {
        QDBusPendingCall start = fprintd.verifyStart(devicePath);
        started = true; // stop it even when we gave up before its answer
        auto startAnswered = session.untilAnswered(start);
        if (co_await startAnswered && start.isError()) {
            started = false;
            session.cancel();
        }
    }
    auto outcome = session.outcome();
    const bool matched = co_await outcome;
    prompt.hide();

    // Best effort: leave the reader free for the next request. When fprintd
    // itself went away its claim went with it.
    if (!session.serviceVanished()) {
        if (started) {
            QDBusPendingCall stop = fprintd.verifyStop(devicePath);
            co_await stop;
        }
        QDBusPendingCall release = fprintd.release(devicePath);
        co_await release;
    }
    co_return matched;
}

QCoro::Task<bool> BiometricService::isBiometricEnabled()
{
    auto loading = SettingsStore::getInstance();
    SettingsStore *settings = co_await loading;
    co_return settings->getBool(key(SettingsKeys::isBiometricEnabled)).value_or(false);
}

QCoro::Task<void> BiometricService::enableBiometrics(QString masterPassword)
{
    auto storing = m_secureStore.write(key(SecureKeys::masterPasswordForBiometric), masterPassword);
    co_await storing;
    auto loading = SettingsStore::getInstance();
    SettingsStore *settings = co_await loading;
    auto flagging = settings->setBool(key(SettingsKeys::isBiometricEnabled), true);
    co_await flagging;
}

QCoro::Task<void> BiometricService::disableBiometrics()
{
    auto removing = m_secureStore.remove(key(SecureKeys::masterPasswordForBiometric));
    co_await removing;
    auto loading = SettingsStore::getInstance();
    SettingsStore *settings = co_await loading;
    auto flagging = settings->setBool(key(SettingsKeys::isBiometricEnabled), false);
    co_await flagging;
}

QCoro::Task<std::optional<QString>> BiometricService::getStoredMasterPassword()
{
    auto reading = m_secureStore.read(key(SecureKeys::masterPasswordForBiometric));
    co_return co_await reading;
}
