#pragma once

#include "sync/http_client.h"
#include "sync/ordered_json.h"
#include "sync/sync_endpoint.h"
#include "sync/sync_response.h"

#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QCoroTask>
#include <optional>

// The sync service's client: three endpoints, POSTs signed with
// HMAC-SHA256 under the API token, every unsuccessful reply turned into
// ApiException. No state but, at most, a fixed endpoint; the token and device
// identifier are passed in on every call and never logged. Failures below
// HTTP arrive as NetworkError, bodies that do not decode as AppError.
class ApiService
{
public:
    static inline const QString syncPath = QStringLiteral("/quarnelvault/api/sync");
    static inline const QString registerPath = QStringLiteral("/quarnelvault/api/device/register");
    static inline const QString setupInfoPath = QStringLiteral("/quarnelvault/api/setup-info");

    // Follows where the vault syncs (currentSyncEndpoint), read at every call.
    ApiService() = default;
    // Always this origin and pin: a sync link being tried before it is
    // stored, or a test's own server.
    explicit ApiService(QUrl baseUrl, QByteArray pin = {});

    // The registration record, its five members in the order the service
    // reads them.
    static OrderedJson registrationRecord(const QString &deviceId, const QString &masterKeySalt,
                                          const QString &verificationHash, const QString &deviceName,
                                          const QString &deviceOs);

    QCoro::Task<SyncResponse> runSync(QString apiToken, QString deviceId, OrderedJson payload);
    // The device-id header is the record's own device_id.
    QCoro::Task<void> registerDevice(QString apiToken, OrderedJson record);
    // Unsigned; only the auth-token header.
    QCoro::Task<QJsonObject> getSetupInfo(QString apiToken);

    // Signs and sends; completes with the reply whatever its status.
    QCoro::Task<HttpReply> _postWithSignature(QString apiToken, QString deviceId, QString path,
                                              OrderedJson payload);

    QUrl _buildUriFromPath(const QString &path) const;
    // Returns on 2xx; otherwise throws ApiException.
    static void _handleResponse(const HttpReply &reply);

    // Standard Base64 of HMAC-SHA256(key = token's UTF-8, timestamp ":" body).
    static QByteArray signature(const QString &timestamp, const QByteArray &body, const QString &apiToken);
    // A reply body as text: the charset its Content-Type names; UTF-8 for
    // application/json without one; ISO-8859-1 otherwise. Throws AppError
    // for an unknown charset or bytes that are not in it.
    static QString bodyText(const HttpReply &reply);

    SyncEndpoint endpoint() const;

private:
    std::optional<SyncEndpoint> m_fixed;
};
