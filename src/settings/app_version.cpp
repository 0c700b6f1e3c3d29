/*
 * Reports the version and build number compiled in through QUARNEL_VERSION and
 * QUARNEL_BUILD_NUMBER. Either one, when undefined, becomes empty, and fromPlatform then throws.
 */
#include "settings/app_version.h"

#include "common/app_error.h"

#ifndef QUARNEL_VERSION
#define QUARNEL_VERSION ""
#endif
#ifndef QUARNEL_BUILD_NUMBER
#define QUARNEL_BUILD_NUMBER ""
#endif

QCoro::Task<AppVersion> AppVersion::fromPlatform()
{
    AppVersion info{QStringLiteral(QUARNEL_VERSION), QStringLiteral(QUARNEL_BUILD_NUMBER)};
    if (info.version.isEmpty() || info.buildNumber.isEmpty())
        throw AppError(QStringLiteral("no version information in this build"));
    co_return info;
}
