#pragma once

#include <QString>

#include <optional>

// Names and values as Qt's own INI form writes them, which the tools' settings files
// had before they became plain INI. A name escapes what is not a letter, digit or one
// of "-_." as %XX or %UXXXX ("Hot%20Key"); a value may be quoted, carries C-style
// escapes, and a comma outside quotes makes it a list.
namespace QtIniForm {

// Whether a name carries one of Qt's %-escapes, which no plain name of ours has.
bool isEscapedName(const QString &name);
QString unescapeName(const QString &name);
// The text of a value (what follows "="); a list is joined with commas. Nothing for a
// value that held no text (@Invalid(), @Variant(...)).
std::optional<QString> decodeValue(const QString &text);

} // namespace QtIniForm
