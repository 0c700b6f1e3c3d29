#include "sync/device_info_service.h"

#include "common/diagnostics.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// The machine identifier is one line of 32 hex digits; anything much longer
// is not one.
constexpr qint64 maxMachineIdBytes = 4096;

struct MachineIdAnswer
{
    std::optional<QString> id; // nothing: the machine has none
    QString error;             // not empty: it could not be read
};

MachineIdAnswer readMachineId(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    QFile file(path);
    if (info.isDir())
        return {std::nullopt, QStringLiteral("%1 is a directory").arg(path)};
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    const QByteArray bytes = file.read(maxMachineIdBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {std::nullopt, file.errorString()};
    if (bytes.size() > maxMachineIdBytes)
        return {std::nullopt, QStringLiteral("%1 is too large for a machine identifier").arg(path)};
    // The file ends its one line with a newline; that is not part of the
    // identifier.
    return {QString::fromUtf8(bytes).trimmed(), {}};
}

} // namespace

DeviceInfoService::DeviceInfoService(QString machineIdPath)
    : m_machineIdPath(std::move(machineIdPath))
{
}

QCoro::Task<QString> DeviceInfoService::getDeviceIdentifier()
{
    const MachineIdAnswer answer = readMachineId(m_machineIdPath);
    QString source;
    if (!answer.error.isEmpty()) {
        writeDiagnosticLine(QStringLiteral("Error al obtener la información del dispositivo: ") + answer.error);
        source = QStringLiteral("fallback-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    } else {
        source = answer.id.value_or(QString());
    }
    if (source.isEmpty()) {
        writeDiagnosticLine(QStringLiteral("El ID del dispositivo fue nulo, usando fallback."));
        source = QStringLiteral("null-fallback-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    }
    const QByteArray digest = QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256);
    co_return QString::fromLatin1(digest.toBase64());
}

QCoro::Task<QString> DeviceInfoService::getOperatingSystem()
{
    co_return QStringLiteral("Linux");
}
