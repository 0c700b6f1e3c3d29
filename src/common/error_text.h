#pragma once

#include <QString>
#include <exception>

// How a caught failure reads in a message bar: a general error as
// "Exception: " + its message (in the screen's language where the failure is
// a known one), anything else likewise with its what(). For the UI thread.
QString errorText(const std::exception_ptr &error);

// The same failure as a diagnostic line shows it: the message as written,
// whatever language the screens speak. Any thread.
QString diagnosticErrorText(const std::exception_ptr &error);
