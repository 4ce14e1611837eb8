#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

// The single-byte code page the tools' texts and character map use. Its five unassigned
// codes (129, 141, 143, 144, 157) become the C1 control characters of the same value, so
// every byte has a character and back.
namespace Windows1252 {

QChar toChar(unsigned char code);
// The byte of a character, or nothing when the code page has none for it.
std::optional<unsigned char> fromChar(QChar ch);
QString decode(const QByteArray &bytes);

// The text of a file written either on this system or on the one the code page comes
// from: UTF-8 (without its byte-order mark) when the bytes are valid UTF-8, otherwise
// Windows-1252. Plain ASCII reads the same either way.
QString decodeUtf8OrCodePage(const QByteArray &bytes);

} // namespace Windows1252
