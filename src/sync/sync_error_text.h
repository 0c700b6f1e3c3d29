#pragma once

#include "sync/api_exception.h"

#include <QString>
#include <exception>

// How a failure of the sync client reads on screen and in the log: an
// ApiException as its message alone (a coded answer of the service in the
// screen's language), a failure below HTTP as the HTTP
// client's own text (a certificate that failed its pin as the catalogue's
// explanation), anything else as every other failure does
// ("Exception: " + its text).
QString syncErrorText(const std::exception_ptr &error);

// Whether `error` is the service's coded answer `refusal`.
bool isRefusal(const std::exception_ptr &error, ApiException::Refusal refusal);

// The same failure as a diagnostic line shows it: the service's message and
// a general error's message as written, whatever the screens speak.
QString syncDiagnosticText(const std::exception_ptr &error);
