/*
 * Turns the text typed into a find box into a query and looks for the cell that matches it.
 * parseFindQuery settles on one kind of query: a code point, a grid code, or name words.
 * matchesQuery tests one cell against that query. findMatch walks the codes from a start position
 * in the direction of `step`, wrapping between LastCode and FirstCode. It reads a cell's facts
 * only when the query needs them.
 */
#include "CharFind.h"

#include "CharmapCore.h"
#include "CopyAs.h"

#include <QRegularExpression>

namespace Charmap {
namespace {

std::optional<char32_t> hexCodePoint(const QString &digits)
{
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // More than six digits, or a value past 0x10FFFF (the last Unicode code point), gives nothing:
    // "110000" is turned away.
    if (!ok || digits.size() > 6 || value > 0x10FFFF)
        return std::nullopt;
    return char32_t(value);
}

// Names and queries split into words at spaces and hyphens ("NO-BREAK SPACE").
QStringList wordsOf(const QString &text)
{
    static const QRegularExpression separators(QStringLiteral("[\\s\\-]+"));
    // SkipEmptyParts drops the empty piece that a leading or doubled separator would leave, so
    // "NO-BREAK SPACE" gives NO, BREAK, SPACE.
    return text.split(separators, Qt::SkipEmptyParts);
}

// Words people use for a word that stands differently in Unicode's names.
QString nameWordFor(const QString &word)
{
    if (word == QLatin1String("QUOTE"))
        return QStringLiteral("QUOT");
    return word;
}

} // namespace

FindQuery parseFindQuery(const QString &text)
{
    FindQuery query;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return query;
    static const QRegularExpression uPlus(QStringLiteral("^(?:U\\+|0X)([0-9A-F]{1,6})$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Two to six hex characters count as a code only with both a digit and a letter: "1F600" does,
    // "CAFE" falls to name words, and "123" falls to a grid code.
    static const QRegularExpression bareHex(QStringLiteral("^((?=[0-9A-F]*[0-9])(?=[0-9A-F]*[A-F])[0-9A-F]{2,6})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression decimalReference(QStringLiteral("^&#([0-9]{1,7});?$"));
    static const QRegularExpression hexReference(QStringLiteral("^&#[xX]([0-9A-Fa-f]{1,6});?$"));
    static const QRegularExpression entity(QStringLiteral("^&([A-Za-z][A-Za-z0-9]*);?$"));
    static const QRegularExpression gridCode(QStringLiteral("^#?([0-9]{1,3})$"));
    QRegularExpressionMatch m;
    // The first pattern that matches wins, and m keeps its capture; an out-of-range code leaves
    // the code point unset.
    if ((m = uPlus.match(t)).hasMatch() || (m = bareHex.match(t)).hasMatch() || (m = hexReference.match(t)).hasMatch()) {
        query.codePoint = hexCodePoint(m.captured(1));
    } else if ((m = decimalReference.match(t)).hasMatch()) {
        const uint value = m.captured(1).toUInt();
        if (value <= 0x10FFFF)
            query.codePoint = char32_t(value);
    } else if ((m = entity.match(t)).hasMatch()) {
        // A name that gives no code point (zero) is searched as a name word instead: "&foo;" looks
        // for FOO.
        if (const char32_t c = htmlEntityCodePoint(m.captured(1)))
            query.codePoint = c;
        else
            query.words = {m.captured(1).toUpper()};
    } else if ((m = gridCode.match(t)).hasMatch()) {
        query.code = m.captured(1).toInt();
    } else if (t.toUcs4().size() == 1 && !t.at(0).isLetterOrNumber()) {
        query.codePoint = t.toUcs4().front();
    } else {
        for (const QString &word : wordsOf(t.toUpper()))
            query.words << nameWordFor(word);
    }
    return query;
}

bool matchesQuery(const FindQuery &query, int code, const CellFacts &facts)
{
    if (query.code)
        return *query.code == code;
    if (query.codePoint)
        return *query.codePoint == facts.codePoint;
    // Each query word must begin some word of the name, so "NO BR" matches "NO-BREAK SPACE".
    if (query.words.isEmpty() || facts.name.isEmpty())
        return false;
    const QStringList nameWords = wordsOf(facts.name);
    for (const QString &word : query.words) {
        bool found = false;
        for (const QString &nameWord : nameWords)
            if (nameWord.startsWith(word)) {
                found = true;
                break;
            }
        if (!found)
            return false;
    }
    return true;
}

std::optional<int> findMatch(const FindQuery &query, int start, int step, const FactsOfCode &factsOf)
{
    if (query.isEmpty())
        return std::nullopt;
    // Counting the looks stops the walk after as many codes as the range holds, even when nothing
    // matches.
    const int count = LastCode - FirstCode + 1;
    int code = start;
    for (int looked = 0; looked < count; ++looked, code += step) {
        // Stepping past LastCode goes on at FirstCode, and stepping below FirstCode goes on at
        // LastCode.
        if (code > LastCode)
            code = FirstCode;
        else if (code < FirstCode)
            code = LastCode;
        // A grid code is found without reading what the cell holds.
        const CellFacts facts = query.code ? CellFacts{} : factsOf(code);
        if (matchesQuery(query, code, facts))
            return code;
    }
    return std::nullopt;
}

} // namespace Charmap
