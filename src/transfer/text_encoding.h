#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// The text of a file written by another program, whose encoding nobody
// states: a byte-order mark names UTF-8 or UTF-16 (little or big endian);
// without one, bytes that are valid UTF-8 are read as UTF-8, and any other
// bytes as Windows-1252, the code page spreadsheet programs use for "ANSI"
// text in Western languages. The mark itself is not part of the text.
namespace TextEncoding {

// Nothing when a mark names an encoding whose rules the bytes then break
// (UTF-8 with invalid sequences, UTF-16 with an odd byte left over).
std::optional<QString> decodeUnlabelled(QByteArrayView bytes);

// Every byte is a character: 0x80-0x9F are the code page's punctuation and
// letters (the euro sign, curly quotes, dashes, Š, Ÿ...), never C1
// controls; the five bytes it leaves undefined keep their own code point.
QString decodeWindows1252(QByteArrayView bytes);

} // namespace TextEncoding
