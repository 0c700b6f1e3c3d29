#pragma once

// Every benchmark runs in a throw-away home: the vault, settings and caches
// it makes never touch the user's own.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Points HOME and the XDG folders into `root`, making them (the runtime
// folder private to the user, as the desktop makes it).
inline bool useThrowAwayHome(const QTemporaryDir &root)
{
    if (!root.isValid())
        return false;
    for (const char *dir : {"home", "data", "config", "cache", "runtime"}) {
        if (!QDir(root.path()).mkpath(QString::fromLatin1(dir)))
            return false;
    }
    QFile::setPermissions(root.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", root.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", root.filePath(QStringLiteral("cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", root.filePath(QStringLiteral("runtime")).toLocal8Bit());
    return true;
}
