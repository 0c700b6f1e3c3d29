#pragma once

#include <QString>
#include <exception>

// How a failure of the sync client reads on screen and in the log: an
// ApiException as its message alone, a failure below HTTP as the HTTP
// client's own text (a certificate that failed its pin as the catalogue's
// explanation), anything else as every other failure does
// ("Exception: " + its text).
QString syncErrorText(const std::exception_ptr &error);
