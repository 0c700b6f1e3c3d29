#pragma once

#include <QString>
#include <QCoroTask>

// Identifies this machine to the sync service without revealing it: the
// SHA-256 of the Linux machine identifier, in standard Base64 (44 characters).
class DeviceInfoService
{
public:
    static inline const QString defaultMachineIdPath = QStringLiteral("/etc/machine-id");

    // The path is where the machine identifier is read from (tests use their
    // own file).
    explicit DeviceInfoService(QString machineIdPath = defaultMachineIdPath);

    QCoro::Task<QString> getDeviceIdentifier();
    QCoro::Task<QString> getOperatingSystem();

private:
    QString m_machineIdPath;
};
