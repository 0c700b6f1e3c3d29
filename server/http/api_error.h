#pragma once

#include "http/http_message.h"

// The error codes the client understands (its error table).
namespace api_code {
constexpr int badRequest = 1001;     // malformed, too large, too many attempts
constexpr int identity = 2001;       // token, timestamp or signature refused
constexpr int forbidden = 3001;      // device not registered with the account
constexpr int conflict = 5001;       // concurrent writers, try again
constexpr int deviceRejected = 5002; // registration names another vault
constexpr int serverError = 9999;
} // namespace api_code

// {"error":{"code":N}} with the given status.
void sendApiError(HttpResponse &res, int status, int code);
// The one answer that is not JSON: the client wipes itself on it.
void sendRevoked(HttpResponse &res);
// The code an error status without a body of its own gets.
int codeForStatus(int status);
