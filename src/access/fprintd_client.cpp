/*
 * Builds the D-Bus method calls to fprintd's manager and device objects and sends each one
 * asynchronously on the held connection with callTimeoutMs. Each call returns its pending call for
 * the caller to await. Two static helpers check the shape of replies, and releaseOnceClaimed
 * cleans up after a claim the caller no longer waits for.
 */
#include "access/fprintd_client.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QStringList>

FprintdClient::FprintdClient(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

QDBusPendingCall FprintdClient::getDefaultDevice() const
{
    const QDBusMessage message = QDBusMessage::createMethodCall(
        serviceName, managerPath, managerInterface, QStringLiteral("GetDefaultDevice"));
    return m_bus.asyncCall(message, callTimeoutMs);
}

QDBusPendingCall FprintdClient::listEnrolledFingers(const QString &devicePath) const
{
    // The empty string is the user name argument; Claim passes it the same way.
    return deviceCall(devicePath, QStringLiteral("ListEnrolledFingers"), {QString()});
}

QDBusPendingCall FprintdClient::claim(const QString &devicePath) const
{
    return deviceCall(devicePath, QStringLiteral("Claim"), {QString()});
}

QDBusPendingCall FprintdClient::verifyStart(const QString &devicePath) const
{
    // The argument names which finger must match.
    return deviceCall(devicePath, QStringLiteral("VerifyStart"), {QStringLiteral("any")});
}

QDBusPendingCall FprintdClient::verifyStop(const QString &devicePath) const
{
    return deviceCall(devicePath, QStringLiteral("VerifyStop"));
}

QDBusPendingCall FprintdClient::release(const QString &devicePath) const
{
    return deviceCall(devicePath, QStringLiteral("Release"));
}

void FprintdClient::releaseOnceClaimed(const QDBusPendingCall &claim, const QString &devicePath) const
{
    // The watcher has no parent and serves as the connection's context. The lambda deletes it with
    // deleteLater once the claim answers, whether or not the claim succeeded.
    auto *watcher = new QDBusPendingCallWatcher(claim);
    // A copy of the client goes into the lambda, so the release still has a connection after this
    // object is gone.
    const FprintdClient client = *this;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [client, devicePath](QDBusPendingCallWatcher *finished) {
                         if (!finished->isError())
                             client.release(devicePath); // answer not needed
                         finished->deleteLater();
                     });
}

std::optional<QString> FprintdClient::devicePathFrom(const QDBusMessage &reply)
{
    // An error reply, or any reply that does not carry exactly one argument, yields nothing rather
    // than a guessed path.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return std::nullopt;
    const QVariant value = reply.arguments().constFirst();
    if (value.metaType() != QMetaType::fromType<QDBusObjectPath>())
        return std::nullopt;
    const QString path = value.value<QDBusObjectPath>().path();
    // An empty path or the root path counts as no device.
    if (path.isEmpty() || path == QLatin1String("/"))
        return std::nullopt;
    return path;
}

bool FprintdClient::hasEnrolledFingers(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1)
        return false;
    const QVariant value = reply.arguments().constFirst();
    if (value.metaType() != QMetaType::fromType<QStringList>())
        return false;
    // A well-formed reply with an empty list gives false, the same as an error.
    return !value.toStringList().isEmpty();
}

QDBusPendingCall FprintdClient::deviceCall(const QString &devicePath, const QString &method,
                                           const QVariantList &arguments) const
{
    // VerifyStop and Release pass no arguments, so the message is sent with an empty argument
    // list.
    QDBusMessage message = QDBusMessage::createMethodCall(serviceName, devicePath, deviceInterface, method);
    message.setArguments(arguments);
    return m_bus.asyncCall(message, callTimeoutMs);
}
