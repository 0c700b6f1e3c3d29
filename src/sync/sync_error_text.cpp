#include "sync/sync_error_text.h"

#include "common/error_text.h"
#include "l10n/app_localizations.h"
#include "sync/api_exception.h"
#include "sync/http_client.h"

QString syncErrorText(const std::exception_ptr &error)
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
        return errorText(std::current_exception());
    }
}
