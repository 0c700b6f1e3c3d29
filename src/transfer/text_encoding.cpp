#include "transfer/text_encoding.h"

#include <QStringDecoder>
#include <array>

namespace TextEncoding {

namespace {

// 0x80-0x9F of Windows-1252. A table of 32 characters rather than iconv:
// glibc's CP1252 refuses the five undefined bytes outright, which would turn
// one stray byte into a refused file.
constexpr std::array<char16_t, 32> windows1252High = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

std::optional<QString> decodeStrictly(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // Stateless: a sequence cut off at the end is an error too.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Qt's decoder lets an odd byte at the end and unpaired surrogates through.
std::optional<QString> decodeUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::optional<QString> text = decodeStrictly(encoding, bytes);
    if (!text || !text->isValidUtf16())
        return std::nullopt;
    return text;
}

} // namespace

QString decodeWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = code >= 0x80 && code <= 0x9F ? windows1252High[code - 0x80] : char16_t(code);
    }
    return text;
}

std::optional<QString> decodeUnlabelled(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeStrictly(QStringConverter::Utf8, bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(QStringConverter::Utf16LE, bytes.sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(QStringConverter::Utf16BE, bytes.sliced(2));
    if (std::optional<QString> utf8 = decodeStrictly(QStringConverter::Utf8, bytes))
        return utf8;
    return decodeWindows1252(bytes);
}

} // namespace TextEncoding
