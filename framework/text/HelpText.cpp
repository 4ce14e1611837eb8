#include "HelpText.h"

#include "TrimSpaces.h"
#include "Windows1252.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <algorithm>

std::optional<QString> LoadHelpText(const QString &folder, const QString &title)
{
    QFile file(QDir(folder).filePath(title + QStringLiteral(".txt")));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (file.size() >= 32768)
        return std::nullopt;
    const QByteArray bytes = file.read(32768);
    if (bytes.size() >= 32768)
        return std::nullopt; // it grew while we read it
    QString text = Windows1252::decodeUtf8OrCodePage(bytes);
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

namespace {

bool isUnderline(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.size() >= 3 && (trimmed.count(QLatin1Char('-')) == trimmed.size() ||
                                   trimmed.count(QLatin1Char('=')) == trimmed.size());
}

bool isIndented(const QString &line)
{
    return line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'));
}

bool isListItem(const QString &line)
{
    return line.startsWith(QLatin1String("- "));
}

// One block of lines between blank lines, flowed where it is prose or a list.
QStringList flowBlock(const QStringList &lines)
{
    const bool hasUnderline = std::any_of(lines.begin(), lines.end(), isUnderline);
    if (hasUnderline)
        return lines;
    if (std::none_of(lines.begin(), lines.end(), isIndented))
        return {lines.join(QLatin1Char(' '))};
    if (!isListItem(lines.first()))
        return lines;
    // A list: each item with its continuation lines, which are indented and no items.
    QStringList items;
    for (const QString &line : lines) {
        if (isListItem(line))
            items.append(line);
        else if (isIndented(line) && !line.trimmed().isEmpty())
            items.last() += QLatin1Char(' ') + line.trimmed();
        else
            return lines;
    }
    return items;
}

} // namespace

QString FlowHelpText(const QString &text)
{
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QStringList lines = unified.split(QLatin1Char('\n'));
    QStringList flowed;
    QStringList block;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty()) {
            if (!block.isEmpty())
                flowed += flowBlock(block);
            block.clear();
            flowed.append(line);
        } else {
            block.append(line);
        }
    }
    if (!block.isEmpty())
        flowed += flowBlock(block);
    return flowed.join(QLatin1Char('\n'));
}
