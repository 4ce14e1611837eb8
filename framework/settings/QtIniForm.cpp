#include "QtIniForm.h"

#include <QRegularExpression>
#include <QStringList>

namespace QtIniForm {

namespace {

bool isBlank(QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char('\t'); }

int hexValue(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

bool isEscapedName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("%(U[0-9A-Fa-f]{4}|[0-9A-Fa-f]{2})"));
    return name.contains(pattern);
}

QString unescapeName(const QString &name)
{
    QString result;
    for (qsizetype i = 0; i < name.size();) {
        const QChar ch = name[i];
        if (ch == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == QLatin1Char('%') && i + 1 < name.size()) {
            const bool wide = name[i + 1] == QLatin1Char('U');
            const qsizetype first = wide ? i + 2 : i + 1;
            const int digits = wide ? 4 : 2;
            bool ok = first + digits <= name.size();
            const int code = ok ? name.mid(first, digits).toInt(&ok, 16) : 0;
            if (ok) {
                result += QChar(static_cast<char16_t>(code));
                i = first + digits;
                continue;
            }
        }
        result += ch;
        ++i;
    }
    return result;
}

std::optional<QString> decodeValue(const QString &text)
{
    QStringList list;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    QString current;
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    const auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i]))
            ++i;
    };
    const auto chopTrailingBlanks = [&] {
        while (current.size() > chopLimit && isBlank(current.back()))
            current.chop(1);
    };
    skipBlanks();
    while (i < text.size()) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\\')) {
            ++i;
            if (i >= text.size())
                break;
            const QChar e = text[i++];
            static const char escapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},
                                              {'r', '\r'}, {'t', '\t'}, {'v', '\v'}, {'"', '"'},
                                              {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
            bool simple = false;
            for (const auto &pair : escapes) {
                if (e == QLatin1Char(pair[0])) {
                    current += QLatin1Char(pair[1]);
                    simple = true;
                    break;
                }
            }
            if (!simple && e == QLatin1Char('x')) {
                char16_t value = 0;
                bool any = false;
                while (i < text.size() && hexValue(text[i]) >= 0) {
                    value = static_cast<char16_t>((value << 4) + hexValue(text[i++]));
                    any = true;
                }
                if (any)
                    current += QChar(value);
            } else if (!simple && e.unicode() >= '0' && e.unicode() <= '7') {
                char16_t value = static_cast<char16_t>(e.unicode() - '0');
                while (i < text.size() && text[i].unicode() >= '0' && text[i].unicode() <= '7')
                    value = static_cast<char16_t>((value << 3) + (text[i++].unicode() - '0'));
                current += QChar(value);
            }
            chopLimit = current.size();
        } else if (ch == QLatin1Char('"')) {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks();
            chopLimit = current.size();
        } else if (ch == QLatin1Char(',') && !inQuotes) {
            if (!quoted)
                chopTrailingBlanks();
            isList = true;
            list.append(current);
            current.clear();
            chopLimit = 0;
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            current += ch;
            ++i;
        }
    }
    if (!quoted)
        chopTrailingBlanks();
    if (isList) {
        list.append(current);
        return list.join(QLatin1Char(','));
    }
    if (current.startsWith(QLatin1Char('@'))) {
        if (current.startsWith(QStringLiteral("@@")))
            return current.mid(1);
        for (const QLatin1StringView prefix : {QLatin1StringView("@String("), QLatin1StringView("@ByteArray(")}) {
            if (current.startsWith(prefix) && current.endsWith(QLatin1Char(')')))
                return current.mid(prefix.size(), current.size() - prefix.size() - 1);
        }
        return std::nullopt; // @Invalid(), @Variant(...) and the like hold no text
    }
    return current;
}

} // namespace QtIniForm
