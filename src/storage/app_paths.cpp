#include "storage/app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

QString appDataDirectory()
{
    // Independent of QCoreApplication's names, so tests and the app agree.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dir = base + QStringLiteral("/quarnel-vault");
    if (!QDir(dir).exists()) {
        QDir().mkpath(dir);
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    return dir;
}

QString appDataFilePath(const QString &fileName)
{
    return appDataDirectory() + QLatin1Char('/') + fileName;
}
