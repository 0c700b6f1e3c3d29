#pragma once

// Two machines in one test process: each has its own data directory and
// machine identifier, and the process moves between them.

#include "storage/database_test_support.h"
#include "storage/settings_store.h"
#include "sync/device_info_service.h"
#include "sync/synchronization.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

struct SimulatedMachine
{
    QString dataHome;
    QString machineIdPath;
    QString deviceId;

    static SimulatedMachine make(const QTemporaryDir &dir, const QString &name)
    {
        SimulatedMachine machine;
        machine.dataHome = dir.filePath(name + QStringLiteral("-data"));
        QDir().mkpath(machine.dataHome);
        machine.machineIdPath = dir.filePath(name + QStringLiteral("-machine-id"));
        QFile file(machine.machineIdPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(name.toLatin1().toHex() + "0000000000000000\n") <= 0)
            qFatal("cannot write %s", qPrintable(machine.machineIdPath));
        file.close();
        machine.deviceId = await(DeviceInfoService(machine.machineIdPath).getDeviceIdentifier());
        return machine;
    }
};

inline bool waitSynchronized()
{
    return QTest::qWaitFor([] { return runningSynchronizations() == 0; }, 30'000);
}

// Moves the process onto another machine's files once no run is between
// reading and writing the current ones. The new place is set before the
// connection is closed: a job still queued (a late reload of a screen
// that has just gone) runs on the old connection or opens the new files,
// never the old files again after the move. Closed first and moved after,
// such a job reopened the old machine's database in the gap, and the next
// machine then worked on it.
inline bool useMachine(const SimulatedMachine &machine)
{
    if (!waitSynchronized())
        return false;
    qputenv("XDG_DATA_HOME", QFile::encodeName(machine.dataHome));
    SettingsStore::resetInstanceForTests();
    await(db().closeDatabase());
    return true;
}
