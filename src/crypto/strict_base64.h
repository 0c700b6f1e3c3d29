#pragma once

#include <QChar>
#include <QStringView>

// Standard Base64 (A-Z a-z 0-9 + /, "=" padding) between bytes and UTF-16
// text, written for the encrypted-field format: encoding writes straight into
// a caller's QString buffer and decoding straight into a caller's byte
// buffer, with no intermediate QByteArray. Decoding is strict: only the
// standard alphabet, a length that is a multiple of 4, padding only at the
// very end, and unused bits of the last group equal to zero (so every byte
// sequence has exactly one accepted text and changing any character of a
// valid text makes it invalid or changes the bytes).
namespace StrictBase64 {

constexpr qsizetype encodedLength(qsizetype byteCount)
{
    return 4 * ((byteCount + 2) / 3);
}

// Writes encodedLength(length) characters at out; returns the end.
QChar *encode(const unsigned char *in, qsizetype length, QChar *out);

// Number of bytes text decodes to, or -1 when its length or padding is not
// well formed. The characters themselves are checked by decode().
qsizetype decodedLength(QStringView text);

// Decodes text into out (decodedLength(text) bytes). False on any character
// outside the alphabet or non-zero unused bits; out is then partly written.
bool decode(QStringView text, unsigned char *out);

} // namespace StrictBase64
