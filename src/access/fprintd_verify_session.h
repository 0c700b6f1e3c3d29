#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QTimer>
#include <chrono>
#include <memory>

// One fingerprint verification, from the claim to the answer. It ends once,
// with a match or without one, on whichever comes first: the reader's final
// VerifyStatus, the user's cancel, fprintd leaving the bus, or the time
// limit. Waiting code awaits futures that never outlive their promise, so no
// await is left hanging on a deleted object.
class FprintdVerifySession : public QObject
{
    Q_OBJECT
public:
    FprintdVerifySession(QDBusConnection bus, const QString &serviceName,
                         std::chrono::milliseconds timeLimit);
    ~FprintdVerifySession() override;

    // Completes with true when the call has answered, or with false when the
    // session ended first (the call's answer then comes later or never).
    QFuture<bool> untilAnswered(const QDBusPendingCall &call);

    // Subscribes to the device's VerifyStatus; false when the subscription
    // failed (the session then ends without a match).
    bool listenToDevice(const QString &devicePath);

    // Completes once the session has ended: true only for a match.
    QFuture<bool> outcome() { return m_outcome.future(); }

    bool isOver() const { return m_over; }
    // fprintd left (or changed owner): its claim on the reader went with it.
    bool serviceVanished() const { return m_vanished; }

    void cancel() { end(false); }

private Q_SLOTS:
    void onVerifyStatus(const QString &result, bool done);

private:
    void end(bool matched);

    QDBusConnection m_bus;
    QString m_serviceName;
    QString m_devicePath;
    QDBusServiceWatcher m_watcher;
    QTimer m_timeLimit;
    QPromise<bool> m_outcome;
    std::shared_ptr<QPromise<bool>> m_pendingAnswer;
    bool m_over = false;
    bool m_vanished = false;
};
