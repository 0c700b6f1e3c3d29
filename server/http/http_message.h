#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A request as the routes see it: read whole, within the limits, by the
// connection layer. Handlers never touch sockets.
struct HttpRequest
{
    std::string method;
    std::string path; // the target without its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string client; // the peer, or the address a trusted proxy vouches for

    // The first header of that name (names compare without case); empty when absent.
    std::string header(std::string_view name) const;
};

struct HttpResponse
{
    int status = 200;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    long long accountId = 0; // for the access log; 0 when no account was established

    void setContent(std::string text, std::string type)
    {
        body = std::move(text);
        contentType = std::move(type);
    }
    void setHeader(std::string name, std::string value) { headers.emplace_back(std::move(name), std::move(value)); }
};
