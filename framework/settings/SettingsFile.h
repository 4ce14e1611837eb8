#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

// The text form of a tool's settings file: a plain INI file a person can read and edit.
//
//   [General]
//   Auto Hide=True
//   [Sum List]
//   Item 1=2+3*4
//
// Section and key names are written as they are, spaces included, and matched without
// regard to case: every name read or asked for is brought to one spelling (each word
// capitalised, the rest in lower case), so "[hot key]" and "used=true" are the same as
// "[Hot Key]" and "Used=True". A value is written as it stands unless reading it back
// would change it (surrounding spaces, a leading quote, control characters); then it is
// written in double quotes with backslash escapes. Files in Qt's own INI form, which the
// tools wrote before ("[%General]", "Item%201="), are still read.
namespace SettingsFile {

// The one spelling of a section or key name.
QString canonicalName(const QString &name);

// Reads the text of a file into "Section/Key" -> value. The bytes are UTF-8 when they
// are valid UTF-8, otherwise Windows-1252. Lines that are not sections, keys or comments
// are skipped; the first of two keys of the same name wins.
QSettings::SettingsMap parse(const QByteArray &bytes);
// The file text for a map, sections and keys in natural order ("Item 2" before "Item 10").
QByteArray format(const QSettings::SettingsMap &map);

// The encoding of one value on its line, and back.
QString encodeValue(const QString &value);
QString decodeValue(const QString &text);

// The QSettings format that reads and writes this form; QSettings keeps its locking and
// its write-to-a-new-file-then-rename for it.
QSettings::Format settingsFormat();

} // namespace SettingsFile
