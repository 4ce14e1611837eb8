#include "SettingsFile.h"

#include "QtIniForm.h"
#include "Windows1252.h"

#include <QIODevice>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace SettingsFile {

namespace {

bool isBlank(QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char('\t'); }

QString trimBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

bool isControl(QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7f; }

bool isHexDigit(QChar ch) { return QStringLiteral("0123456789abcdefABCDEF").contains(ch); }

// Whether a section or key name can stand on a line of the plain form and be read back
// as itself: no surrounding blanks, no control characters, nothing that would end it
// early ("=" in a key, "]" in a section), make it a comment or a section, split it into
// a path ("/", "\\"), read as one of Qt's escapes, or be taken for a byte-order mark.
// The tools ask only for names of letters, digits and spaces; a name that cannot be
// written could never be asked for, so it is left out when read and when written.
bool isPlainName(const QString &name, bool section)
{
    if (name.isEmpty() || name != trimBlanks(name) || !name.isValidUtf16())
        return false;
    if (std::any_of(name.begin(), name.end(), isControl) || name.front() == QChar(0xFEFF))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || QtIniForm::isEscapedName(name))
        return false;
    if (section)
        return !name.contains(QLatin1Char(']')) && name != QStringLiteral("%General");
    return !name.contains(QLatin1Char('=')) && !name.startsWith(QLatin1Char(';')) &&
           !name.startsWith(QLatin1Char('#')) && !name.startsWith(QLatin1Char('['));
}

struct Line {
    enum Kind { Section, Key } kind;
    QString name;
    QString value;
};

std::vector<Line> splitLines(const QString &text)
{
    std::vector<Line> lines;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        QString line = raw;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = trimBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
            lines.push_back({Line::Section, trimBlanks(trimmed.mid(1, close < 0 ? -1 : close - 1)), {}});
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const QString key = trimBlanks(line.left(equals));
        if (!key.isEmpty())
            lines.push_back({Line::Key, key, line.mid(equals + 1)});
    }
    return lines;
}

// Compares names so that runs of digits go by their number: "Item 2" before "Item 10".
bool naturalLess(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a[ei].isDigit())
                ++ei;
            while (ej < b.size() && b[ej].isDigit())
                ++ej;
            QString na = a.mid(i, ei - i);
            QString nb = b.mid(j, ej - j);
            while (na.size() > 1 && na.front() == QLatin1Char('0'))
                na.remove(0, 1);
            while (nb.size() > 1 && nb.front() == QLatin1Char('0'))
                nb.remove(0, 1);
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        const char16_t ca = a[i].toCaseFolded().unicode();
        const char16_t cb = b[j].toCaseFolded().unicode();
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return (a.size() - i) < (b.size() - j);
    return a < b;
}

bool readFile(QIODevice &device, QSettings::SettingsMap &map)
{
    map = parse(device.readAll());
    return true;
}

bool writeFile(QIODevice &device, const QSettings::SettingsMap &map)
{
    const QByteArray bytes = format(map);
    return device.write(bytes) == bytes.size();
}

} // namespace

QString canonicalName(const QString &name)
{
    QString result = name.toLower();
    bool wordStart = true;
    for (QChar &ch : result) {
        if (wordStart)
            ch = ch.toUpper();
        wordStart = ch == QLatin1Char(' ');
    }
    return result;
}

QString encodeValue(const QString &value)
{
    const bool needsQuotes = (!value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()) ||
                                                   value.front() == QLatin1Char('"'))) ||
                             std::any_of(value.begin(), value.end(), isControl);
    if (!needsQuotes)
        return value;
    QString result = QStringLiteral("\"");
    for (QChar ch : value) {
        switch (ch.unicode()) {
        case '\\': result += QStringLiteral("\\\\"); break;
        case '"': result += QStringLiteral("\\\""); break;
        case '\n': result += QStringLiteral("\\n"); break;
        case '\r': result += QStringLiteral("\\r"); break;
        case '\t': result += QStringLiteral("\\t"); break;
        default:
            if (isControl(ch))
                result += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0'));
            else
                result += ch;
        }
    }
    result += QLatin1Char('"');
    return result;
}

QString decodeValue(const QString &text)
{
    const QString trimmed = trimBlanks(text);
    if (!trimmed.startsWith(QLatin1Char('"')))
        return trimmed;
    // A quoted value; one that does not close, or goes on after its closing quote, is
    // taken as it stands.
    QString result;
    for (qsizetype i = 1; i < trimmed.size(); ++i) {
        const QChar ch = trimmed[i];
        if (ch == QLatin1Char('"'))
            return i == trimmed.size() - 1 ? result : trimmed;
        if (ch != QLatin1Char('\\') || i + 1 >= trimmed.size()) {
            result += ch;
            continue;
        }
        const QChar e = trimmed[++i];
        switch (e.unicode()) {
        case 'n': result += QLatin1Char('\n'); break;
        case 'r': result += QLatin1Char('\r'); break;
        case 't': result += QLatin1Char('\t'); break;
        case '"':
        case '\\': result += e; break;
        case 'x':
            if (i + 2 < trimmed.size() && isHexDigit(trimmed[i + 1]) && isHexDigit(trimmed[i + 2])) {
                result += QChar(static_cast<char16_t>(trimmed.mid(i + 1, 2).toUInt(nullptr, 16)));
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            // Not an escape of ours: the backslash stays, as a person typing a path meant.
            result += QLatin1Char('\\');
            result += e;
        }
    }
    return trimmed;
}

QSettings::SettingsMap parse(const QByteArray &bytes)
{
    const std::vector<Line> lines = splitLines(Windows1252::decodeUtf8OrCodePage(bytes));
    // Qt's own form escapes the spaces of our names, so one escaped name marks the file.
    const bool oldForm = std::any_of(lines.begin(), lines.end(), [](const Line &line) {
        return QtIniForm::isEscapedName(line.name) || line.name == QStringLiteral("%General");
    });
    QSettings::SettingsMap map;
    QString section;
    bool sectionUsable = true;
    for (const Line &line : lines) {
        QString name = line.name;
        // Qt writes a section named General as "[%General]": its bare "[General]" holds
        // the keys outside any section, which the tools never wrote; both are General.
        if (oldForm)
            name = name == QStringLiteral("%General") ? QStringLiteral("General") : QtIniForm::unescapeName(name);
        name = canonicalName(name);
        if (line.kind == Line::Section) {
            // The keys of a section whose name cannot be written go with it.
            sectionUsable = isPlainName(name, true);
            section = name;
            continue;
        }
        if (!sectionUsable || !isPlainName(name, false))
            continue;
        const QString path = section.isEmpty() ? name : section + QLatin1Char('/') + name;
        if (map.contains(path))
            continue;
        if (oldForm) {
            if (const std::optional<QString> value = QtIniForm::decodeValue(line.value))
                map.insert(path, *value);
        } else {
            map.insert(path, decodeValue(line.value));
        }
    }
    return map;
}

QByteArray format(const QSettings::SettingsMap &map)
{
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    std::vector<Entry> entries;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        Entry entry{slash < 0 ? QString() : it.key().left(slash), it.key().mid(slash + 1), it.value().toString()};
        if ((entry.section.isEmpty() && slash >= 0) || (!entry.section.isEmpty() && !isPlainName(entry.section, true)) ||
            !isPlainName(entry.key, false))
            continue;
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        if (a.section != b.section)
            return a.section.isEmpty() || (!b.section.isEmpty() && naturalLess(a.section, b.section));
        return naturalLess(a.key, b.key);
    });
    QString text;
    bool first = true;
    QString section;
    for (const Entry &entry : entries) {
        if (first || entry.section != section) {
            if (!entry.section.isEmpty()) {
                if (!first)
                    text += QLatin1Char('\n');
                text += QLatin1Char('[') + entry.section + QStringLiteral("]\n");
            }
            section = entry.section;
            first = false;
        }
        text += entry.key + QLatin1Char('=') + encodeValue(entry.value) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QSettings::Format settingsFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(QStringLiteral("conf"), &readFile, &writeFile);
    return format;
}

} // namespace SettingsFile
