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

} // namespace Windows1252
