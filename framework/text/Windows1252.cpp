/*
 * Converts between Windows-1252 bytes and characters. A 32-entry table gives the characters of
 * codes 128 to 159, and every other byte is its own code point. decode maps each byte through
 * toChar, and decodeUtf8OrCodePage tries strict UTF-8 first, falling back to decode.
 */
#include "Windows1252.h"

#include <QStringDecoder>

#include <array>

namespace Windows1252 {

namespace {

// Codes 128 to 159; the rest of the bytes are their own code points.
constexpr std::array<char16_t, 32> high = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar toChar(unsigned char code)
{
    if (code >= 128 && code <= 159)
        return QChar(high[code - 128]);
    return QChar(static_cast<char16_t>(code));
}

std::optional<unsigned char> fromChar(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 128 || (u >= 160 && u <= 255))
        return static_cast<unsigned char>(u);
    // A linear search over the 32 table entries, which is the only way back for characters outside
    // the two direct ranges.
    for (std::size_t i = 0; i < high.size(); ++i) {
        if (high[i] == u)
            return static_cast<unsigned char>(128 + i);
    }
    return std::nullopt;
}

QString decode(const QByteArray &bytes)
{
    QString text;
    // Each byte yields exactly one UTF-16 unit, so the reservation is the final length.
    text.reserve(bytes.size());
    for (char byte : bytes)
        text.append(toChar(static_cast<unsigned char>(byte)));
    return text;
}

QString decodeUtf8OrCodePage(const QByteArray &bytes)
{
    QByteArray body = bytes;
    // Drops a UTF-8 byte-order mark so it does not become a character of the text.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    // A single invalid sequence anywhere sends the whole text to the code page, decoded from the
    // bytes as given.
    return utf8.hasError() ? decode(bytes) : text;
}

} // namespace Windows1252
