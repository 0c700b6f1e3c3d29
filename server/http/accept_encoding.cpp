#include "http/accept_encoding.h"

#include <algorithm>
#include <cctype>
#include <sstream>

std::string acceptEncodingWithoutBrotli(const std::string &acceptEncoding)
{
    // The library picks brotli when "br" occurs anywhere in the header, so
    // any element holding it, in any case, is dropped with its parameters.
    std::string kept;
    std::istringstream elements(acceptEncoding);
    std::string element;
    while (std::getline(elements, element, ',')) {
        std::string lower = element;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        const auto first = element.find_first_not_of(" \t");
        if (lower.find("br") != std::string::npos || first == std::string::npos)
            continue;
        if (!kept.empty())
            kept += ", ";
        kept += element.substr(first);
    }
    return kept;
}
