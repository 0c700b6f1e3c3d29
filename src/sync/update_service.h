#pragma once

#include "sync/sync_endpoint.h"

#include <QString>
#include <QUrl>
#include <QCoroTask>
#include <optional>

// The result of one update check.
struct UpdateInfo
{
    bool available = false;
    QString version;                    // set only when available
    std::optional<QString> downloadUrl; // absent when the manifest gives none
};

// Asks the service's origin for the version manifest and compares the
// newest Linux version with ours. Everything it learns goes to the
// diagnostic log; nothing is shown. No state.
class UpdateService
{
public:
    static inline const QString manifestPath = QStringLiteral("/quarnelvault/api/version_manifest.json");
    static inline const QString platformKey = QStringLiteral("linux");

    // Asks where the vault syncs (currentSyncEndpoint), read at every check.
    UpdateService() = default;
    // Always this origin and pin; localVersion: empty means the
    // application's own version.
    explicit UpdateService(QUrl baseUrl, QString localVersion = {}, QByteArray pin = {});

    // Never fails: every failure is logged and reads as "no update".
    QCoro::Task<UpdateInfo> checkForUpdate();

    // Piece by piece, as numbers. Throws AppError when a piece of either
    // version is not a decimal integer.
    static bool _isVersionGreater(const QString &first, const QString &second);

    // Opens the address in the default browser. Only http and https
    // addresses with a host are opened: the manifest comes from the network,
    // and a file: address or a local program must never be started from it.
    // Anything else is refused and logged. Completes with whether the
    // address was handed to the system.
    QCoro::Task<bool> launchUpdateUrl(QString address);

    QUrl manifestUrl() const;

private:
    SyncEndpoint endpoint() const;

    std::optional<SyncEndpoint> m_fixed;
    QString m_localVersion;
};
