#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A reply body sent with "Content-Encoding: gzip", inflated with zlib.
struct InflatedBody
{
    std::optional<QByteArray> bytes; // empty when the body could not be inflated
    QString error;                   // why not
};

// Refuses a body that is damaged, cut short, followed by stray bytes, or
// that would inflate past `limit` bytes (a small reply must not be able to
// fill memory).
InflatedBody inflateGzipBody(const QByteArray &compressed, qsizetype limit);
