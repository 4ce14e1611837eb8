#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Finding a character of the grid by its name or by a code, as people write them.
namespace Charmap {

struct FindQuery {
    // A Unicode code point: "U+20AC", "0x20ac", "20AC" (hex digits with a digit among
    // them), "&#8364;", "&#x20AC;", "&euro;", or the character itself.
    std::optional<char32_t> codePoint;
    // One of the grid's own codes, in decimal as the info label gives them: "#128", "128".
    std::optional<int> code;
    // Otherwise the words to find in a character's name, in any order, in capitals.
    QStringList words;

    bool isEmpty() const { return !codePoint && !code && words.isEmpty(); }
};

FindQuery parseFindQuery(const QString &text);

// What the grid knows of a code: the character it stands for and that character's name.
struct CellFacts {
    char32_t codePoint = 0;
    QString name;
};
using FactsOfCode = std::function<CellFacts(int code)>;

// Whether a cell matches: its code or code point, or every word of the query begins a
// word of its name ("e acute" finds LATIN SMALL LETTER E WITH ACUTE; "quote" also
// begins QUOTATION).
bool matchesQuery(const FindQuery &query, int code, const CellFacts &facts);

// The first matching code met going from start by step (+1 or -1) through the grid's
// codes 32 to 255, running on round the ends and looking at each code once.
std::optional<int> findMatch(const FindQuery &query, int start, int step, const FactsOfCode &factsOf);

} // namespace Charmap
