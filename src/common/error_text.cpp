#include "common/error_text.h"

#include "common/app_error.h"

#include <QException>

QString errorText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        return e.displayText();
    } catch (const QUnhandledException &e) {
        // A failure thrown on the thread pool arrives wrapped.
        if (e.exception())
            return errorText(e.exception());
        return QStringLiteral("Exception: unknown error");
    } catch (const std::exception &e) {
        return QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Exception: unknown error");
    }
}
