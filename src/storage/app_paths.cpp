#include "storage/app_paths.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>

QString appDataDirectory()
{
    // Independent of QCoreApplication's names, so tests and the app agree.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dir = base + QStringLiteral("/quarnel-vault");
    const QByteArray native = QFile::encodeName(dir);
    struct stat st{};
    if (::stat(native.constData(), &st) != 0) {
        QDir().mkpath(dir);
        ::chmod(native.constData(), 0700);
    } else if (S_ISDIR(st.st_mode) && (st.st_mode & 077) != 0) {
        // Found readable or writable by others (an older install, a restored
        // backup): nobody but the owner should list or swap our files.
        ::chmod(native.constData(), st.st_mode & 0700);
    }
    return dir;
}

QString appDataFilePath(const QString &fileName)
{
    return appDataDirectory() + QLatin1Char('/') + fileName;
}

bool isSymbolicLink(const QString &path)
{
    struct stat st{};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::optional<QString> symlinkedDataFile()
{
    for (const QString &name : {QStringLiteral("passwords.db"), QStringLiteral("settings.json")}) {
        const QString path = appDataFilePath(name);
        if (isSymbolicLink(path))
            return path;
    }
    return std::nullopt;
}

QString symlinkRefusal(const QString &path)
{
    return path + QStringLiteral(" is a symbolic link. Quarnel Vault only opens its own regular files; "
                                 "move the real file into place and start again.");
}
