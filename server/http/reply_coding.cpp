/*
 * Chooses and applies the coding of a reply: acceptsGzip reads an Accept-Encoding header one
 * comma-separated element at a time, and gzipCompress turns a whole body into one gzip stream with
 * a single deflate call. The two are independent of each other, and a caller asks the first before
 * it runs the second.
 */
#include "http/reply_coding.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace {

// Strips only spaces and tabs from both ends and lowercases byte by byte, so text of nothing but
// blanks gives the empty string.
std::string trimmedLower(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    std::string out = text.substr(first, last - first + 1);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

} // namespace

bool acceptsGzip(const std::string &acceptEncoding)
{
    // "gzip" (or its old alias, or "*") with a weight above zero.
    bool gzip = false;
    bool gzipNamed = false;
    bool star = false;
    std::istringstream elements(acceptEncoding);
    std::string element;
    while (std::getline(elements, element, ',')) {
        const auto semicolon = element.find(';');
        const std::string name = trimmedLower(element.substr(0, semicolon));
        double weight = 1.0;
        if (semicolon != std::string::npos) {
            const std::string params = trimmedLower(element.substr(semicolon + 1));
            // Only a q that comes first among an element's parameters counts, and text that strtod
            // cannot read gives 0, which refuses the coding.
            if (params.rfind("q=", 0) == 0)
                weight = std::strtod(params.c_str() + 2, nullptr);
        }
        if (name == "gzip" || name == "x-gzip") {
            gzipNamed = true;
            gzip = gzip || weight > 0;
        } else if (name == "*") {
            star = weight > 0;
        }
    }
    // An explicit gzip entry outranks the wildcard, so "gzip;q=0, *" gives false while "br, *"
    // gives true, and an empty header gives false.
    return gzip || (!gzipNamed && star);
}

std::string gzipCompress(const std::string &data)
{
    z_stream stream{};
    // 15 window bits plus 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start gzip");
    std::string out(deflateBound(&stream, uLong(data.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("gzip failed");
    return out;
}
