/*
 * Decodes the names and values of Qt's INI form for the settings reader. isEscapedName only
 * detects a %-escape, while unescapeName rewrites a whole name. decodeValue makes one pass over a
 * value, tracking quotes, list elements and how much of the current element must survive blank
 * trimming, then repairs lone surrogate halves and resolves a leading "@". The functions share no
 * state.
 */
#include "QtIniForm.h"

#include <QStringList>

namespace QtIniForm {

namespace {

bool isBlank(QChar ch) { return ch == QLatin1Char(' ') || ch == QLatin1Char('\t'); }

// Gives 0 to 15 for an ASCII hex digit of either case and -1 for anything else: 'c' gives 12.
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

// Escapes may stand for half of a surrogate pair, which no text can hold on its own and
// no file can store: each such half becomes a replacement character.
QString wholeCharacters(QString text)
{
    // A high half directly followed by a low half is skipped as one character; any other half
    // becomes U+FFFD.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

} // namespace

bool isEscapedName(const QString &name)
{
    // "%" followed by two hex digits, or by "U" and four.
    const auto hexRun = [&name](qsizetype from, qsizetype count) {
        // A run that would reach past the end fails, so "%4" at the end of a name is no escape.
        if (from + count > name.size())
            return false;
        for (qsizetype i = from; i < from + count; ++i) {
            if (hexValue(name[i]) < 0)
                return false;
        }
        return true;
    };
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] != QLatin1Char('%'))
            continue;
        // "Hot%20Key" and "%U00e9" count; "50%" and "%zz" do not.
        if (hexRun(i + 1, 2) || (i + 1 < name.size() && name[i + 1] == QLatin1Char('U') && hexRun(i + 2, 4)))
            return true;
    }
    return false;
}

QString unescapeName(const QString &name)
{
    QString result;
    for (qsizetype i = 0; i < name.size();) {
        const QChar ch = name[i];
        // A name with a backslash therefore comes back holding "/", which the plain-name check
        // refuses.
        if (ch == QLatin1Char('\\')) {
            result += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == QLatin1Char('%') && i + 1 < name.size()) {
            const bool wide = name[i + 1] == QLatin1Char('U');
            const qsizetype first = wide ? i + 2 : i + 1;
            const int digits = wide ? 4 : 2;
            // When the digits do not fit or parse, the "%" is copied as it stands: "%20" gives a
            // space and skips three, "%U00e9" gives "é" and skips six.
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
    // Characters of current below this index came from escapes or quotes, so an escaped or quoted
    // trailing blank is never trimmed.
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
            // Every following hex digit is taken but only 16 bits are kept, so "\x41" gives "A"
            // and "\x12345" gives U+2345; "\x" with no digits adds nothing.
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
            // Each quote toggles quoting; blanks after a closing quote are skipped, so '"a " , b'
            // gives the elements "a " and "b".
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
        return wholeCharacters(list.join(QLatin1Char(',')));
    }
    current = wholeCharacters(current);
    // A leading "@@" stands for a literal "@": "@@x" gives "@x", and "@String(abc)" gives "abc".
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
