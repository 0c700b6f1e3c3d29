/*
 * Checks the sync service's update manifest and opens a download address. checkForUpdate fetches
 * the manifest from the endpoint's origin with its pin, finds this platform's entry and compares
 * its version against the local one with _isVersionGreater, logging each step. Every failure is
 * caught there and reported as no update. launchUpdateUrl accepts only http and https addresses
 * with a host before handing them to the desktop.
 */
#include "sync/update_service.h"

#include "common/app_error.h"
#include "common/diagnostics.h"
#include "sync/api_service.h"
#include "sync/http_client.h"
#include "sync/ordered_json.h"
#include "sync/sync_error_text.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace {

QList<qint64> versionPieces(const QString &version)
{
    // Each dot-separated piece must be an optionally signed run of digits that fits in 64 bits, so
    // "1..2", "1.2-beta" or a 20-digit piece throws AppError.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    QList<qint64> pieces;
    for (const QString &piece : version.split(QLatin1Char('.'))) {
        bool ok = false;
        const qint64 number = piece.toLongLong(&ok);
        if (!integer.match(piece).hasMatch() || !ok)
            throw AppError(QStringLiteral("Invalid version number: \"%1\" in \"%2\"").arg(piece, version));
        pieces.append(number);
    }
    return pieces;
}

void log(const QString &line)
{
    writeDiagnosticLine(line);
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

UpdateService::UpdateService(QUrl baseUrl, QString localVersion, QByteArray pin)
    : m_fixed(SyncEndpoint{std::move(baseUrl), std::move(pin)})
    , m_localVersion(std::move(localVersion))
{
}

SyncEndpoint UpdateService::endpoint() const
{
    // A service built with a fixed endpoint always uses it; otherwise the settings are read on
    // every call, so a newly stored link applies at once.
    return m_fixed ? *m_fixed : currentSyncEndpoint();
}

QUrl UpdateService::manifestUrl() const
{
    return ApiService(endpoint().origin)._buildUriFromPath(manifestPath);
}

bool UpdateService::_isVersionGreater(const QString &first, const QString &second)
{
    const QList<qint64> newer = versionPieces(first);
    const QList<qint64> older = versionPieces(second);
    // Pieces compare left to right as numbers: "1.10" against "1.9" gives 10 > 9, so true. When
    // the first version runs out of pieces the answer is false, and when the second runs out first
    // it is true, so "1.2.0" counts as greater than "1.2" and equal versions give false.
    for (qsizetype i = 0; i < newer.size(); ++i) {
        if (i >= older.size())
            return true;
        if (newer.at(i) > older.at(i))
            return true;
        if (newer.at(i) < older.at(i))
            return false;
    }
    return false;
}

QCoro::Task<UpdateInfo> UpdateService::checkForUpdate()
{
    log(QStringLiteral("--- INICIO COMPROBACIÓN DE ACTUALIZACIÓN ---"));
    UpdateInfo result;
    try {
        const QString localVersion =
            m_localVersion.isEmpty() ? QCoreApplication::applicationVersion() : m_localVersion;
        log(QStringLiteral("[DEBUG] Paso 1: Información Local Obtenida"));
        log(QStringLiteral("[DEBUG]   - Versión Local: ") + localVersion);
        log(QStringLiteral("[DEBUG]   - Plataforma: ") + platformKey);
        const SyncEndpoint target = endpoint();
        const QUrl address = ApiService(target.origin)._buildUriFromPath(manifestPath);
        log(QStringLiteral("[DEBUG] Paso 2: Descargando manifiesto desde ") + address.toString());

        // No headers and no secret are sent; the endpoint's pin, when set, decides which
        // certificate is accepted.
        auto fetching = HttpClient::get(address, {}, {}, target.pin);
        const HttpReply reply = co_await fetching;
        // Any status other than 200 is logged and leaves result at its default, which means no
        // update.
        if (reply.status != 200) {
            log(QStringLiteral("[ERROR] El servidor respondió con el código: ") + QString::number(reply.status));
        } else {
            log(QStringLiteral("[DEBUG] Paso 3: Manifiesto descargado con éxito."));
            const OrderedJson manifest = OrderedJsonText::parse(ApiService::bodyText(reply).toUtf8());
            if (!manifest.is_object())
                throw AppError(QStringLiteral("The manifest is not a JSON object."));
            const auto platforms = manifest.find("platforms");
            if (platforms == manifest.end() || !platforms->is_object())
                throw AppError(QStringLiteral("The manifest has no platforms object."));
            const auto entry = platforms->find(platformKey.toStdString());
            // A missing or null entry for this platform is logged as not found rather than thrown,
            // so it also ends with no update.
            if (entry == platforms->end() || entry->is_null()) {
                log(QStringLiteral("[ERROR] No se encontró información para la plataforma ") + quoted(platformKey)
                    + QStringLiteral(" en el manifiesto."));
            } else {
                log(QStringLiteral("[DEBUG] Paso 4: Información remota para ") + quoted(platformKey)
                    + QStringLiteral(" encontrada: ") + OrderedJsonText::displayText(*entry));
                if (!entry->is_object())
                    throw AppError(QStringLiteral("The manifest's entry for %1 is not an object.").arg(platformKey));
                const auto version = entry->find("version");
                if (version == entry->end() || !version->is_string())
                    throw AppError(QStringLiteral("The manifest's version is not a text."));
                const QString remoteVersion = OrderedJsonText::toQString(version->get<std::string>());
                log(QStringLiteral("[DEBUG] Paso 5: Versión Remota extraída: ") + remoteVersion);
                const bool newer = _isVersionGreater(remoteVersion, localVersion);
                log(QStringLiteral("[DEBUG] Paso 6: Comparando versiones..."));
                log(QStringLiteral("[DEBUG]   - ¿Es ") + quoted(remoteVersion) + QStringLiteral(" (remota) > ")
                    + quoted(localVersion) + QStringLiteral(" (local)?  => ")
                    + (newer ? QStringLiteral("true") : QStringLiteral("false")));
                if (newer) {
                    std::optional<QString> downloadUrl;
                    const auto url = entry->find("download_url");
                    // download_url is optional: absent or null leaves it unset, but a value of any
                    // other non-text type fails the whole check.
                    if (url != entry->end() && !url->is_null()) {
                        if (!url->is_string())
                            throw AppError(QStringLiteral("The manifest's download_url is not a text."));
                        downloadUrl = OrderedJsonText::toQString(url->get<std::string>());
                    }
                    log(QStringLiteral("[RESULTADO] ¡Actualización disponible!"));
                    result.available = true;
                    result.version = remoteVersion;
                    result.downloadUrl = downloadUrl;
                } else {
                    log(QStringLiteral("[RESULTADO] La aplicación ya está actualizada."));
                }
            }
        }
    } catch (...) {
        // Reset so that a failure, including a thrown parse or version error, returns the default
        // no-update result.
        result = UpdateInfo();
        log(QStringLiteral("[ERROR FATAL] Ocurrió una excepción durante la comprobación: ")
            + syncDiagnosticText(std::current_exception()));
    }
    log(QStringLiteral("--- FIN COMPROBACIÓN DE ACTUALIZACIÓN ---"));
    co_return result;
}

QCoro::Task<bool> UpdateService::launchUpdateUrl(QString address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The scheme check turns away file, mailto or custom schemes taken from a manifest before the
    // desktop is asked to open them.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.host().isEmpty()) {
        log(QStringLiteral("[ERROR] Dirección de descarga rechazada (solo se abren direcciones http y https): ")
            + address);
        co_return false;
    }
    // Completes with whatever QDesktopServices reports about opening the address.
    co_return QDesktopServices::openUrl(url);
}
