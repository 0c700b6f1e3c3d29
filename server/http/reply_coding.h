#pragma once

#include <string>

// Replies are gzip-coded when the client accepts it (the vault asks for
// it; gzip about halves a large sync reply). Nothing else is offered:
// brotli at a useful quality costs seconds of CPU per megabyte of base64
// ciphertext and gains little over gzip on it.
bool acceptsGzip(const std::string &acceptEncoding);

// The gzip stream of `data`, at zlib's quickest level: it runs on the
// request's worker, and base64 ciphertext gives a higher level little to find.
std::string gzipCompress(const std::string &data);
