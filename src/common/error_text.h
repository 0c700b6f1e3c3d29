#pragma once

#include <QString>
#include <exception>

// How a caught failure reads in a message bar: a general error as
// "Exception: " + its message, anything else likewise with its what().
QString errorText(const std::exception_ptr &error);
