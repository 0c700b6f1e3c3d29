#pragma once

#include <string>
#include <vector>

// The canonical text of an IPv4 or IPv6 address (IPv4-mapped IPv6 as IPv4,
// shorthand such as "127.1" spelled out); empty when `text` is none.
std::string canonicalAddress(const std::string &text);

// The address a request counts under. Only a peer named as a trusted proxy
// may speak for someone else: then the X-Forwarded-For entries are read
// from the right (each proxy appends the address it saw), trusted proxies
// skipped, and the first other address is the client. Anyone else's
// X-Forwarded-For is ignored, so a forged header neither hides its sender
// nor puts the blame on a chosen address. `trustedProxies` holds canonical
// addresses.
std::string forwardedClient(const std::string &peer, const std::string &forwardedFor,
                            const std::vector<std::string> &trustedProxies);
