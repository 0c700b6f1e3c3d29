#pragma once

// The code another implementation (oathtool, from the OATH Toolkit) gives
// for a key at a moment: what a user's phone would show.

#include "otp/otp_parameters.h"

#include <QProcess>
#include <QString>

inline QString independentTotp(const OtpParameters &parameters, qint64 unixSeconds)
{
    static const char *modes[] = {"SHA1", "SHA256", "SHA512"};
    QProcess tool;
    tool.start(QStringLiteral("oathtool"),
               {QStringLiteral("--totp=") + QLatin1String(modes[int(parameters.algorithm)]), QStringLiteral("--base32"),
                QStringLiteral("--digits=%1").arg(parameters.digits),
                QStringLiteral("--time-step-size=%1").arg(parameters.period),
                QStringLiteral("--now=@%1").arg(unixSeconds), parameters.secret});
    if (!tool.waitForFinished(10000) || tool.exitCode() != 0)
        return QStringLiteral("<oathtool failed: %1>").arg(QString::fromLocal8Bit(tool.readAllStandardError()));
    return QString::fromLatin1(tool.readAllStandardOutput()).trimmed();
}
