/*
 * Writes error replies: a JSON body with a numeric code, or the plain-text revoked reply.
 * codeForStatus sends statuses other than 401, 403 and 5xx, such as 404 or 429, to 1001.
 */
#include "http/api_error.h"

#include <string>

void sendApiError(HttpResponse &res, int status, int code)
{
    res.status = status;
    res.setContent("{\"error\":{\"code\":" + std::to_string(code) + "}}", "application/json");
}

void sendRevoked(HttpResponse &res)
{
    res.status = 403;
    res.setContent("Device has been revoked", "text/plain; charset=utf-8");
}

int codeForStatus(int status)
{
    if (status == 401)
        return api_code::identity;
    if (status == 403)
        return api_code::forbidden;
    if (status >= 500)
        return api_code::serverError;
    return api_code::badRequest;
}
