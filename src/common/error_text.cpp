/*
 * Turns a caught exception_ptr into one line by rethrowing it and matching its type, unwrapping
 * pool wrappers recursively. The screen form uses AppError's display text and localized wording;
 * the diagnostic form uses the raw message and fixed English text.
 */
#include "common/error_text.h"

#include "common/app_error.h"
#include "l10n/app_localizations.h"

#include <QException>

namespace {

QString describe(const std::exception_ptr &error, bool forScreen)
{
    // This is called only in the unknown cases, so the diagnostic form never touches
    // AppLocalizations.
    const auto unknown = [forScreen] {
        return QStringLiteral("Exception: ")
               + (forScreen ? AppLocalizations::of()->failureUnknown() : QStringLiteral("unknown error"));
    };
    try {
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        return forScreen ? e.displayText() : QStringLiteral("Exception: ") + e.message();
    } catch (const QUnhandledException &e) {
        // A failure thrown on the thread pool arrives wrapped.
        if (e.exception())
            return describe(e.exception(), forScreen);
        return unknown();
    } catch (const std::exception &e) {
        return QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return unknown();
    }
}

} // namespace

QString errorText(const std::exception_ptr &error)
{
    return describe(error, true);
}

QString diagnosticErrorText(const std::exception_ptr &error)
{
    return describe(error, false);
}
