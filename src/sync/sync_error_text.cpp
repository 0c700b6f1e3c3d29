/*
 * Turns a captured sync failure into text by rethrowing it and catching it by type. For the
 * screen, the service's coded refusals map to localized catalogue strings, while the diagnostic
 * form keeps the service's own message. Network failures show the HTTP client's text, and anything
 * else goes to the shared error-text helpers.
 */
#include "sync/sync_error_text.h"

#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "sync/api_exception.h"
#include "sync/http_client.h"

namespace {

// The service's coded answers in the screen's language; any other message
// (the wipe order, a reply that made no sense) as it stands.
QString shownMessage(const ApiException &e)
{
    const AppLocalizations *texts = AppLocalizations::of();
    switch (e.refusal()) {
    case ApiException::Refusal::None:
        break;
    case ApiException::Refusal::RequestNotProcessed:
        return texts->apiErrorRequestNotProcessed();
    case ApiException::Refusal::IdentityNotVerified:
        return texts->apiErrorIdentityNotVerified();
    case ApiException::Refusal::NoPermission:
        return texts->apiErrorNoPermission();
    case ApiException::Refusal::DataConflict:
        return texts->apiErrorDataConflict();
    case ApiException::Refusal::DeviceNotAdded:
        return texts->apiErrorDeviceNotAdded();
    case ApiException::Refusal::ServerProblem:
        return texts->apiErrorServerProblem();
    case ApiException::Refusal::Unexpected:
        return texts->apiErrorUnexpected();
    }
    // Refusal::None breaks out of the switch, so an answer without a code shows the service's
    // message unchanged.
    return e.message();
}

} // namespace

bool isRefusal(const std::exception_ptr &error, ApiException::Refusal refusal)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.refusal() == refusal;
    } catch (...) {
        // Any failure that is not an ApiException never matches a refusal.
        return false;
    }
}

QString syncErrorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return shownMessage(e);
    } catch (const CertificatePinMismatch &) {
        return AppLocalizations::of()->syncPinMismatchError();
    } catch (const NetworkError &e) {
        return e.message();
    } catch (...) {
        return errorText(std::current_exception());
    }
}

QString syncDiagnosticText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.message();
    } catch (const CertificatePinMismatch &) {
        return AppLocalizations::of()->syncPinMismatchError();
    } catch (const NetworkError &e) {
        return e.message();
    } catch (...) {
        return diagnosticErrorText(std::current_exception());
    }
}
