#include "desktop/auto_type_service.h"

#include "common/app_error.h"
#include "desktop/window_control.h"
#include "l10n/app_localizations.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

QString executableDirectory()
{
    // applicationFilePath() comes from /proc/self/exe; canonicalPath() also
    // resolves any link left in the directory part.
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QString resolved = executable.canonicalPath();
    return resolved.isEmpty() ? executable.absolutePath() : resolved;
}

[[noreturn]] void failAndBringBack(const QString &message)
{
    WindowControl().bringBack();
    throw AppError(message);
}

} // namespace

AutoTypeService &AutoTypeService::instance()
{
    static AutoTypeService service;
    return service;
}

void AutoTypeService::setHelperDirectory(const QString &directory)
{
    m_helperDirectory = directory;
}

QString AutoTypeService::helperPath() const
{
    const QString directory = m_helperDirectory.isEmpty() ? executableDirectory() : m_helperDirectory;
    return QDir(directory).absoluteFilePath(QStringLiteral("autotype"));
}

QCoro::Task<> AutoTypeService::perform(QString userName, QString password)
{
    QProcess helper;
    // An absolute path: QProcess never searches PATH for it. No arguments;
    // environment and working directory are inherited.
    helper.setProgram(helperPath());
    helper.setArguments({});
    helper.setProcessChannelMode(QProcess::SeparateChannels);

    bool inputFailed = false;
    QString inputError;
    QObject::connect(&helper, &QProcess::readyReadStandardOutput, &helper,
                     [&helper] { helper.readAllStandardOutput(); }); // carries nothing for us
    QObject::connect(&helper, &QProcess::errorOccurred, &helper, [&](QProcess::ProcessError error) {
        if (error == QProcess::WriteError) {
            inputFailed = true;
            inputError = helper.errorString();
        }
    });

    helper.start(QIODevice::ReadWrite);
    while (helper.state() == QProcess::Starting) {
        auto stateChange = qCoro(&helper, &QProcess::stateChanged);
        co_await stateChange;
    }
    if (helper.error() == QProcess::FailedToStart)
        failAndBringBack(AppLocalizations::of()->autoTypeStartErrorMessage(helper.errorString()));

    // A helper that already ended cannot take the values; its exit status
    // below says why.
    if (helper.state() == QProcess::Running) {
        QByteArray input = userName.toUtf8();
        input.append('\n');
        input.append(password.toUtf8());
        input.append('\n');
        // Copied into the process buffer (not shared), so wiping ours works.
        if (helper.write(input.constData(), input.size()) < 0) {
            inputFailed = true;
            inputError = helper.errorString();
        }
        input.fill('\0');
        helper.closeWriteChannel();
    } else {
        inputFailed = true;
        inputError = QStringLiteral("the helper ended before reading its input");
    }

    while (helper.state() != QProcess::NotRunning) {
        auto stateChange = qCoro(&helper, &QProcess::stateChanged);
        co_await stateChange;
    }

    const QString errorOutput = QString::fromUtf8(helper.readAllStandardError()).trimmed();
    const bool succeeded = helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    if (succeeded && !inputFailed)
        co_return;
    // A helper that exits early closes its input before our write lands;
    // its own exit code and description then tell what went wrong. Only a
    // helper that "succeeded" without getting the values is a delivery fault.
    if (succeeded)
        failAndBringBack(AppLocalizations::of()->autoTypeStartErrorMessage(inputError));
    failAndBringBack(AppLocalizations::of()->autoTypeErrorMessage(errorOutput));
}
