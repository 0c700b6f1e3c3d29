/*
 * Inflates a gzip body into a buffer that grows in steps up to a limit, reporting failure as text
 * rather than throwing. The stream's end, its trailer check and any trailing bytes decide success.
 */
#include "sync/gzip_body.h"

#include <zlib.h>

InflatedBody inflateGzipBody(const QByteArray &compressed, qsizetype limit)
{
    InflatedBody result;
    z_stream stream{};
    // 16 + MAX_WBITS: the gzip wrapper only, with its checksum verified.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
        result.error = QStringLiteral("The reply could not be inflated.");
        return result;
    }
    QByteArray out;
    // Starts at four times the input, at least 4096 and never above limit. Example: 10 000 bytes
    // in gives 40 000 bytes of room.
    out.resize(qMin<qsizetype>(qMax<qsizetype>(compressed.size() * 4, 4096), limit));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    qsizetype produced = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        // When the buffer is full it doubles, capped at limit; a full buffer already at limit is
        // an error.
        if (produced == out.size()) {
            if (out.size() >= limit) {
                result.error = QStringLiteral("The reply inflates past %1 bytes.").arg(limit);
                break;
            }
            out.resize(qMin<qsizetype>(out.size() * 2, limit));
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        // avail_out is an unsigned int, so very large buffers are offered in chunks.
        stream.avail_out = uInt(qMin<qsizetype>(out.size() - produced, qsizetype(UINT_MAX)));
        const uInt before = stream.avail_out;
        status = inflate(&stream, Z_NO_FLUSH);
        produced += qsizetype(before - stream.avail_out);
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK && status != Z_BUF_ERROR) {
            result.error = QStringLiteral("The reply's gzip coding is damaged.");
            break;
        }
        // No progress with all input consumed means the stream stopped before its gzip trailer.
        if (status == Z_BUF_ERROR && stream.avail_in == 0) {
            result.error = QStringLiteral("The reply's gzip coding ends early.");
            break;
        }
    }
    // Input left after the stream ends, such as a second gzip member, is refused.
    if (status == Z_STREAM_END && stream.avail_in != 0)
        result.error = QStringLiteral("The reply has bytes after its gzip coding.");
    inflateEnd(&stream);
    if (result.error.isEmpty()) {
        out.truncate(produced);
        result.bytes = std::move(out);
    }
    return result;
}
