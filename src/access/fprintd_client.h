#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QString>
#include <optional>

class QDBusMessage;

// The calls we make to fprintd (net.reactivated.Fprint). Every call carries
// its own D-Bus time-out, so a stuck service cannot hold a caller for long.
class FprintdClient
{
public:
    static inline const QString serviceName = QStringLiteral("net.reactivated.Fprint");
    static inline const QString managerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
    static inline const QString managerInterface = QStringLiteral("net.reactivated.Fprint.Manager");
    static inline const QString deviceInterface = QStringLiteral("net.reactivated.Fprint.Device");

    static constexpr int callTimeoutMs = 5000;

    explicit FprintdClient(QDBusConnection bus);

    const QDBusConnection &bus() const { return m_bus; }

    QDBusPendingCall getDefaultDevice() const;
    // An empty user name means the user of the calling process.
    QDBusPendingCall listEnrolledFingers(const QString &devicePath) const;
    QDBusPendingCall claim(const QString &devicePath) const;
    QDBusPendingCall verifyStart(const QString &devicePath) const;
    QDBusPendingCall verifyStop(const QString &devicePath) const;
    QDBusPendingCall release(const QString &devicePath) const;

    // A claim given up on while still on its way may still succeed; the
    // device is then released as soon as its answer arrives.
    void releaseOnceClaimed(const QDBusPendingCall &claim, const QString &devicePath) const;

    // The device's object path from a GetDefaultDevice answer; nothing for an
    // error or an answer of the wrong shape.
    static std::optional<QString> devicePathFrom(const QDBusMessage &reply);
    // Whether a ListEnrolledFingers answer names at least one finger.
    static bool hasEnrolledFingers(const QDBusMessage &reply);

private:
    QDBusPendingCall deviceCall(const QString &devicePath, const QString &method,
                                const QVariantList &arguments = {}) const;

    QDBusConnection m_bus;
};
