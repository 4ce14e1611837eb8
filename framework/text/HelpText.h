#pragma once

#include <QString>

#include <optional>

// The tool's help text: the file named after the tool beside the program, read whole
// when it is shorter than 32768 bytes, decoded as UTF-8 when it
// is valid UTF-8 and as Windows-1252 otherwise, and trimmed of spaces
// (only spaces: line breaks stay). Nothing when the file is missing, unreadable, too
// long or holds only spaces.
std::optional<QString> LoadHelpText(const QString &folder, const QString &title);

// The message shown when the help text cannot be had.
QString helpFailureMessage(const QString &title);

