/*
 * Normalises address text and decides which address a request counts under, reading
 * X-Forwarded-For only when the direct peer is a trusted proxy. canonicalAddress makes proxy
 * entries and header hops compare as plain equal strings.
 */
#include "http/forwarded_client.h"

#include <arpa/inet.h>

#include <algorithm>
#include <sstream>

std::string canonicalAddress(const std::string &text)
{
    char buffer[INET6_ADDRSTRLEN] = {};
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) {
        if (!IN6_IS_ADDR_V4MAPPED(&v6))
            return inet_ntop(AF_INET6, &v6, buffer, sizeof buffer) ? std::string(buffer) : std::string();
        in_addr v4{};
        std::copy(v6.s6_addr + 12, v6.s6_addr + 16, reinterpret_cast<unsigned char *>(&v4.s_addr));
        return inet_ntop(AF_INET, &v4, buffer, sizeof buffer) ? std::string(buffer) : std::string();
    }
    // inet_aton, unlike inet_pton, takes the classic short forms ("127.1").
    in_addr v4{};
    if (text.empty() || text.find_first_not_of("0123456789.xXabcdefABCDEF") != std::string::npos
        || inet_aton(text.c_str(), &v4) == 0)
        return {};
    return inet_ntop(AF_INET, &v4, buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string forwardedClient(const std::string &peer, const std::string &forwardedFor,
                            const std::vector<std::string> &trustedProxies)
{
    auto trusted = [&](const std::string &address) {
        return std::find(trustedProxies.begin(), trustedProxies.end(), address) != trustedProxies.end();
    };
    if (!trusted(peer) || forwardedFor.empty())
        return peer;
    std::vector<std::string> hops;
    std::istringstream entries(forwardedFor);
    std::string entry;
    while (std::getline(entries, entry, ','))
        hops.push_back(entry);
    std::string nearest = peer;
    for (auto it = hops.rbegin(); it != hops.rend(); ++it) {
        const auto first = it->find_first_not_of(" \t");
        const auto last = it->find_last_not_of(" \t");
        const std::string address =
            first == std::string::npos ? std::string() : canonicalAddress(it->substr(first, last - first + 1));
        // A hop a trusted proxy could not name is blamed on that proxy.
        if (address.empty())
            return nearest;
        if (!trusted(address))
            return address;
        nearest = address;
    }
    return nearest;
}
