#pragma once

#include <string>

// The HTTP library answers "br" with brotli at its slowest quality, which
// costs seconds of CPU per megabyte of sync reply (base64 ciphertext gains
// little from it over gzip). The service therefore offers only the other
// codings a client accepts.
std::string acceptEncodingWithoutBrotli(const std::string &acceptEncoding);
