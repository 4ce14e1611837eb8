/*
 * Reads a tool's help file from a folder into text, turning CRLF into LF and trimming it, and
 * builds the message shown when no text can be had.
 */
#include "HelpText.h"

#include "TrimSpaces.h"
#include "Windows1252.h"

#include <QDir>
#include <QFile>

std::optional<QString> LoadHelpText(const QString &folder, const QString &title)
{
    QFile file(QDir(folder).filePath(title + QStringLiteral(".txt")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() >= 32768)
        return std::nullopt;
    // Reads at most the cap, so a file that grew past its checked size is caught by the test below
    // rather than read whole.
    const QByteArray bytes = file.read(32768);
    if (bytes.size() >= 32768)
        return std::nullopt; // it grew while we read it
    QString text = Windows1252::decodeUtf8OrCodePage(bytes);
    // Line ends are made plain before trimming so that a lone "\r" does not survive at the ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = trimSpaces(text);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString helpFailureMessage(const QString &title)
{
    return QStringLiteral("Sorry, Help cannot be displayed, because the file ") + title +
           QStringLiteral(".txt is corrupt or not found.");
}
