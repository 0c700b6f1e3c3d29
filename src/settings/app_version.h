#pragma once

#include <QString>
#include <QCoroTask>

// The application's version and build number, as set once in the build
// (the CMake project version and QUARNEL_BUILD_NUMBER).
struct AppVersion
{
    QString version;
    QString buildNumber;

    // Throws AppError when the build carries no version.
    static QCoro::Task<AppVersion> fromPlatform();
};
